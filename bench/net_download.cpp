// Download throughput of the FTP client against the curl command line, fetching the same 50 MB file from the
// same loopback server (pyftpdlib) in the same run; and the listing of a folder of 5,000 entries. Both
// sides connect, log in, change to the folder and fetch, in passive mode, once per iteration. The ratio of
// the throughputs is printed at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/net/net_ftp_client.h"
#include "platform/ui/long_work.h"

namespace {

namespace fs = std::filesystem;

// 50 MiB, 52,428,800 bytes: the size that GetRemoteFile is told to expect, the size the download
// is checked against, and the byte count in each throughput figure.
constexpr std::int64_t kFileBytes = 50LL * 1024 * 1024;
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-parola";

// Set by MakeTree and main before any benchmark runs, then read by every Client and by the curl
// command.
fs::path g_root;
fs::path g_local;
int g_port = 0;
// The seconds and run counts add up across every iteration and repetition, so the ratio at the end
// covers every timed fetch, e.g. 5 iterations x 2 repetitions = 10 runs per side.
double g_clientSeconds = 0;
double g_curlSeconds = 0;
std::int64_t g_clientRuns = 0;
std::int64_t g_curlRuns = 0;

class Client : public platform::net::NetFTPClientControl {
public:
    Client() {
        // The data and control connections point at each other, so each can reach the other.
        DATACONNECTION = &data;
        data.CONTROLCONNECTION = this;
        SERVERHOST = "127.0.0.1:" + std::to_string(g_port);
        USER = kUser;
        PASSWORD = kPassword;
        // This runs in the constructor body, after wake_ has been built, because members are built
        // before the body; the waker routes the client's events through wake_, which calls
        // TakeEvent.
        SetWaker([this] { wake_.Wake(); });
    }
    // Kill runs before the members are destroyed, so one iteration's client is gone before the
    // next is made.
    ~Client() override { Kill(); }
    // Wait compares this against a command name such as "getremotefile".
    void Done(const std::string& command) override { last = command; }
    void ErrorTrap(const std::string& text, const std::string& operation) override { error = operation + ": " + text; }
    // Runs the events until command has completed; false on an error.
    bool Wait(const std::string& command) {
        // Returns on the first error, even if the awaited command never completes.
        while (last != command && error.empty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return error.empty();
    }
    platform::net::NetFTPClientData data;
    std::string last;
    std::string error;

private:
    platform::ui::UiWake wake_{[this] { TakeEvent(); }};
};

void ClientDownload(benchmark::State& state) {
    const std::string target = (g_local / "client.bin").string();
    for (auto _ : state) {
        // The clock starts before the Client is built, so connecting and logging in are timed, as
        // curl's process start and login are.
        const auto start = std::chrono::steady_clock::now();
        Client client;
        client.ChangeDir("/_Public");
        // With the listed size, as the updater asks: the size bound and the disk check are in the path.
        client.GetRemoteFile("big.bin", target, kFileBytes);
        if (!client.Wait("getremotefile")) {
            state.SkipWithError(client.error.c_str());
            return;
        }
        // Time is added only after a successful wait; the size check that follows is not timed.
        g_clientSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++g_clientRuns;
        if (fs::file_size(target) != static_cast<std::uintmax_t>(kFileBytes)) {
            state.SkipWithError("short file");
            return;
        }
    }
    // For example, 5 iterations give 5 x 52,428,800 = 262,144,000 bytes.
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void CurlCommandLine(benchmark::State& state) {
    const std::string target = (g_local / "curl.bin").string();
    // --disable-epsv makes curl use PASV, the same passive mode as the client, and singlecwd does
    // one CWD to /_Public before the RETR, as ChangeDir then GetRemoteFile does.
    const std::string command = "curl -s -S --disable-epsv --ftp-method singlecwd -o '" + target + "' 'ftp://" + kUser +
                                ":" + kPassword + "@127.0.0.1:" + std::to_string(g_port) + "/_Public/big.bin'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
        g_curlSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++g_curlRuns;
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void ClientListing(benchmark::State& state) {
    for (auto _ : state) {
        Client client;
        client.ChangeDir("/_Prg");
        client.GetDirListing("");
        // Exactly the 5,000 files MakeTree writes into _Prg; any other count is a failure.
        if (!client.Wait("getdirlisting") || client.DIRLISTINGQ.size() != 5000) {
            state.SkipWithError("listing failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}

// UseRealTime because most of the work happens in the server and in curl's process, which this
// thread's CPU time would not show.
BENCHMARK(ClientDownload)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(2)->UseRealTime();
BENCHMARK(CurlCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(2)->UseRealTime();
BENCHMARK(ClientListing)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void MakeTree() {
    // A random suffix gives each run its own tree, so runs started side by side do not collide.
    g_root = fs::temp_directory_path() / ("tavlo-bench-ftp-" + std::to_string(std::random_device{}()));
    g_local = g_root / "local";
    fs::create_directories(g_root / "remote" / "_Public");
    fs::create_directories(g_root / "remote" / "_Prg");
    fs::create_directories(g_local);
    std::ofstream big(g_root / "remote" / "_Public" / "big.bin", std::ios::binary);
    // The fixed seed makes the file the same in every run.
    std::mt19937_64 random(42);
    std::string block(1 << 20, '\0');
    // 52,428,800 / 1,048,576 = exactly 50 blocks of 1 MiB.
    for (std::int64_t written = 0; written < kFileBytes; written += static_cast<std::int64_t>(block.size())) {
        for (char& c : block) {
            c = static_cast<char>(random());
        }
        big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    for (int i = 0; i < 5000; ++i) {
        std::ofstream(g_root / "remote" / "_Prg" / ("dosya" + std::to_string(i) + ".dat")) << i;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MakeTree();
    QProcess server;
    server.start(QString::fromUtf8(TAVLO_PYTHON3),
                 {QString::fromUtf8(TAVLO_FTP_SERVERS), "real", QString::fromStdString((g_root / "remote").string()),
                  kUser, kPassword});
    QByteArray line;
    // The server prints "PORT <n>" once it is listening; reading stops at a full line or after 15
    // s with no output.
    while (!line.contains('\n') && server.waitForReadyRead(15000)) {
        line += server.readAllStandardOutput();
    }
    // For example, "PORT 2121\n" becomes mid(5) "2121\n", trimmed to 2121; any other line gives 0
    // and the program exits.
    g_port = line.startsWith("PORT ") ? line.mid(5).trimmed().toInt() : 0;
    if (g_port == 0) {
        std::fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Only if both download benchmarks ran, since a benchmark filter may leave one out.
    if (g_clientRuns > 0 && g_curlRuns > 0) {
        // Runs x bytes / seconds, e.g. 10 runs in 5 s gives 104,857,600 B/s, printed as 100.0
        // MB/s.
        const double client = static_cast<double>(g_clientRuns) * static_cast<double>(kFileBytes) / g_clientSeconds;
        const double curl = static_cast<double>(g_curlRuns) * static_cast<double>(kFileBytes) / g_curlSeconds;
        std::printf("download throughput: client %.1f MB/s, curl %.1f MB/s, client/curl %.2f\n", client / 1048576.0,
                    curl / 1048576.0, client / curl);
    }
    server.kill();
    // The server is given up to 5 s to exit before its tree is removed.
    server.waitForFinished(5000);
    fs::remove_all(g_root);
    return 0;
}
