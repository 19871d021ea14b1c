#pragma once

// A copy of the running-copy probe started as a process of its own, and what it printed.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace ui_test {

constexpr int kProbeWaitMs = 20000;

struct Probe {
    explicit Probe(const QString& program,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process.setProgram(program);
        process.setProcessEnvironment(environment);
        process.start();
    }
    ~Probe() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kProbeWaitMs);
        }
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // False when the probe has not printed the line within waitMs.
    bool WaitForLine(const QByteArray& line, int waitMs = kProbeWaitMs) {
        while (!seen.contains(line)) {
            if (!process.waitForReadyRead(waitMs)) {
                return false;
            }
            seen += process.readAllStandardOutput();
        }
        return true;
    }
    QProcess process;
    QByteArray seen;
};

// A copy of the probe under another file name, in a folder of its own.
inline QString CopyAs(const QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    QFile::copy(QStringLiteral(RUNNING_COPY_PROBE), target);
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    return target;
}

} // namespace ui_test
