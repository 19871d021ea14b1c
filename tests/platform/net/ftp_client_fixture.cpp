/*
 * Records every callback of an FTP control connection and its data connection into one shared
 * ClientRecord, in the order they arrive, so tests can assert on the whole conversation. The
 * constructor links the two connections to each other, turns on passive mode, and sets the test
 * login and short time limits. The client's waker wakes a UiWake whose callback runs TakeEvent, so
 * queued callbacks are delivered on the thread that built the client. RunUntil pumps Qt events
 * until a condition holds or time runs out, and RunUntilDone stops on a count of finished commands
 * or on the first error.
 */
#include "ftp_client_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace tavlo::test {

// Every line gets a trailing newline, so an empty record joins to "". Tests can also search across
// line borders, for example "done changedir\nsend QUIT".
std::string ClientRecord::Joined() const {
    std::string all;
    for (const std::string& line : lines) {
        all += line;
        all += '\n';
    }
    return all;
}

void RecordingData::Process(const platform::net::Packet& packet) {
    record_.lines.push_back("data " + std::to_string(packet.PACKETTYPE));
}

void RecordingData::ConnectionClosed() {
    record_.lines.emplace_back("data closed");
}

RecordingClient::RecordingClient(const std::string& hostAndPort, const std::string& password) {
    PASSIVEMODE = 1;
    SUPPRESSERRORMSG = 1;
    // The connections point at each other before each Init: the control's data pointer is set
    // before its own Init, and the data side's control pointer before the data side's Init.
    DATACONNECTION = &data;
    Init(0);
    data.CONTROLCONNECTION = this;
    data.Init(0);
    SERVERHOST = hostAndPort;
    USER = kFtpTestUser;
    PASSWORD = password;
    OPENNEWCONTROLCONNECTION = 1;
    LIMITS.connect = std::chrono::milliseconds(2000);
    LIMITS.reply = std::chrono::seconds(1);
    LIMITS.slowFor = std::chrono::seconds(1);
    // wake_ is a member, so it is already built when this runs; waking it leads to TakeEvent on
    // the constructing thread.
    SetWaker([this] { wake_.Wake(); });
}

void RecordingClient::Note(std::string line) {
    // Any callback arriving on a thread other than the constructing one sets the flag, and it is
    // never cleared; tests expect it to stay false.
    if (QThread::currentThread() != thread_) {
        record.offThread = true;
    }
    record.lines.push_back(std::move(line));
}

void RecordingClient::Process(const platform::net::Packet& packet) {
    EXPECT_EQ(packet.BINDATALEN, packet.BINDATA.size());
    // A connection-opened packet is always recorded as "process 7" whatever its text. Any other
    // packet records its raw reply text, including the CRLF.
    Note(packet.PACKETTYPE == platform::net::kPacketConnectionOpened ? "process 7" : "reply " + packet.BINDATA);
}

void RecordingClient::Send(const platform::net::Packet& packet) {
    Note("send " + packet.BINDATA);
}

void RecordingClient::ErrorTrap(const std::string& errorText, const std::string& functionName) {
    Note("error " + functionName + ": " + errorText);
    record.errors.emplace_back(functionName, errorText);
}

void RecordingClient::Done(const std::string& command) {
    Note("done " + command);
    record.done.push_back(command);
    // onDone runs after the record is written, so the lines of a chained next operation come after
    // "done <command>".
    if (onDone) {
        onDone(command);
    }
}

bool RecordingClient::RunUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before each pump, and the loop sleeps 2 ms per pass. The final
    // recheck counts a condition that was met during the last pump.
    while (!condition() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condition();
}

bool RecordingClient::RunUntilDone(std::size_t doneCount, int timeoutMs) {
    // A first error also ends the wait and returns true, so callers must check record.errors
    // separately.
    return RunUntil([&] { return record.done.size() >= doneCount || !record.errors.empty(); }, timeoutMs);
}

} // namespace tavlo::test
