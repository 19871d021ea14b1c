// The application object, seen from outside its process: icon and Turkish captions installed, and a fatal
// file error shown as a message box with the end suffix, after which the process ends with status 1.
#include <QProcess>
#include <gtest/gtest.h>

namespace ui_test {
namespace {

TEST(Application, InstallsIconAndCaptionsAndEndsTheProgramAfterAFatalMessage) {
    QProcess probe;
    probe.start(QStringLiteral(APPLICATION_PROBE));
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 1);
    EXPECT_TRUE(out.contains("icon=1\n"));
    EXPECT_TRUE(out.contains("ok=&Tamam\n"));
    EXPECT_TRUE(out.contains("title=Dosya Hatası\n"));
    EXPECT_TRUE(out.contains("text=Parametre.DAT açılamadı.  Press OK to end this application\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("button=&Tamam\n"));
    EXPECT_FALSE(out.contains("still running"));
}

} // namespace
} // namespace ui_test
