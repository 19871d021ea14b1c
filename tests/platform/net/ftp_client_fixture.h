#pragma once

// A client that writes down every callback in order, and a loop that runs the Qt events until it has
// finished, for the tests against the loopback servers.

#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/net_ftp_client.h"
#include "platform/ui/long_work.h"
#include "support/ftp_server_fixture.h"

namespace tavlo::test {

struct ClientRecord {
    std::vector<std::string> lines; // "process 7", "reply <text>", "send <text>", "data 7", "data closed", ...
    std::vector<std::string> done;
    std::vector<std::pair<std::string, std::string>> errors; // operation name, error text
    bool offThread = false;                                  // a callback ran on another thread than the test's
    std::string Joined() const;
};

class RecordingData : public platform::net::NetFTPClientData {
public:
    explicit RecordingData(ClientRecord& record) : record_(record) {}
    void Process(const platform::net::Packet& packet) override;
    void ConnectionClosed() override;

private:
    ClientRecord& record_;
};

class RecordingClient : public platform::net::NetFTPClientControl {
public:
    // Wired as the updater wires its pair, to the server with the test account and short time limits.
    explicit RecordingClient(const std::string& hostAndPort, const std::string& password = kFtpTestPassword);
    // The worker ends before the waker it calls goes.
    ~RecordingClient() override { Kill(); }

    void Process(const platform::net::Packet& packet) override;
    void Send(const platform::net::Packet& packet) override;
    void ErrorTrap(const std::string& errorText, const std::string& functionName) override;
    void Done(const std::string& command) override;

    // Runs the Qt events until done holds doneCount entries or an error came, at most timeoutMs.
    bool RunUntilDone(std::size_t doneCount, int timeoutMs = 10000);
    bool RunUntil(const std::function<bool()>& condition, int timeoutMs);

    ClientRecord record;
    RecordingData data{record};
    std::function<void(const std::string&)> onDone; // the next step, as the updater queues it

private:
    void Note(std::string line);
    QThread* thread_ = QThread::currentThread();
    // As the updater window does, the client's waker brings this thread to TakeEvent.
    platform::ui::UiWake wake_{[this] { TakeEvent(); }};
};

} // namespace tavlo::test
