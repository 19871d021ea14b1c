// The running-copy channel against what else may stand in the temporary folder that every user shares: a
// socket left by a killed copy, a planted file, link or another user's socket, another user's process at the
// door, and a later start that says nothing or never stops talking. Real probe processes run with a
// temporary folder of their own that every user may write in, as the system's own.
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/os/file_descriptor.h"
#include "platform/os/paths.h"
#include "platform/ui/window_helper.h"
#include "running_copy_process.h"
#include "support/child_answer.h"
#include "support/temp_folder.h"

namespace ui_test {
namespace {

using platform::os::FileDescriptor;

constexpr uid_t kNobody = 65534;
constexpr int kClosedWaitMs = 10000; // well past the copy's own limit for a request

bool IsRoot() {
    return ::geteuid() == 0;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

const sockaddr* Generic(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

FileDescriptor ListenAt(const std::string& path) {
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_un address = AddressOf(path);
    if (::bind(fd.get(), Generic(address), sizeof(address)) != 0 || ::listen(fd.get(), 4) != 0) {
        return FileDescriptor();
    }
    return fd;
}

FileDescriptor ConnectTo(const std::string& path) {
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = AddressOf(path);
    if (::connect(fd.get(), Generic(address), sizeof(address)) != 0) {
        return FileDescriptor();
    }
    return fd;
}

bool HasPendingConnection(int listening) {
    const FileDescriptor peer(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC));
    return peer.get() >= 0;
}

// True when the other end closed the connection within waitMs.
bool ClosedWithin(int fd, int waitMs) {
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&entry, 1, waitMs) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// Writes up to total bytes without a line end; stops where the other end closes or takes no more.
std::size_t Flood(int fd, std::size_t total) {
    const timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    const std::string block(4096, 'x');
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t sent = 0;
    while (sent < total && std::chrono::steady_clock::now() < end) {
        const ssize_t n = ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    return sent;
}

bool BecomeNobody() {
    return ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// A socket that another user's process listens on at path, for as long as the object lives.
class ForeignListener {
public:
    explicit ForeignListener(const std::string& path) {
        int ready[2];
        int hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            return;
        }
        const sockaddr_un address = AddressOf(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const bool nobody = BecomeNobody();
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool listening = ::bind(fd, Generic(address), sizeof(address)) == 0 && ::listen(fd, 4) == 0;
            const char made = nobody && listening ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &made, 1);
            char byte = 0;
            ignored = ::read(hold[0], &byte, 1); // until the test closes its end
            (void)ignored;
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char made = 'n';
        listening_ = ::read(ready[0], &made, 1) == 1 && made == 'y';
        ::close(ready[0]);
    }
    ~ForeignListener() {
        if (pid_ > 0) {
            ::close(hold_);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    bool Listening() const { return listening_; }

private:
    pid_t pid_ = -1;
    int hold_ = -1;
    bool listening_ = false;
};

// What another user's process hears when it asks the copy at path to restore.
std::string RequestAsNobody(const std::string& path) {
    return tavlo::test::AnswerOfChild([&] {
        if (!BecomeNobody()) {
            return std::string("could not become another user");
        }
        const FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
        const sockaddr_un address = AddressOf(path);
        if (::connect(fd.get(), Generic(address), sizeof(address)) != 0) {
            return std::string("connect: ") + std::strerror(errno);
        }
        ::send(fd.get(), "restore\n", 8, MSG_NOSIGNAL);
        pollfd entry{fd.get(), POLLIN, 0};
        if (::poll(&entry, 1, 3000) != 1) {
            return std::string("still open, no answer");
        }
        char answer[64];
        const ssize_t got = ::recv(fd.get(), answer, sizeof(answer), 0);
        return got > 0 ? "answered: " + std::string(answer, static_cast<std::size_t>(got))
                       : std::string("closed unheard");
    });
}

// A temporary folder that every user may write in, the probe's copy, and the path of its channel.
class RunningCopyChannel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(temp.path().c_str(), 01777), 0);
        environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temp.path().string()));
        // No private runtime folder: the channel lies in the shared temporary folder, where others can plant.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }

    std::unique_ptr<Probe> Start() const { return std::make_unique<Probe>(program, environment); }

    // The first copy, listening.
    std::unique_ptr<Probe> StartFirst() const {
        std::unique_ptr<Probe> first = Start();
        EXPECT_TRUE(first->WaitForLine("listening"));
        return first;
    }

    // A later start finds the copy and makes it restore its window.
    void ExpectALaterStartRestores(Probe& copy) const {
        const std::unique_ptr<Probe> later = Start();
        ASSERT_TRUE(later->process.waitForFinished(kProbeWaitMs));
        EXPECT_TRUE(later->process.readAllStandardOutput().contains("found"));
        EXPECT_TRUE(copy.WaitForLine("restored"));
    }

    std::string Channel() const {
        return temp / platform::ui::WindowHelper::ChannelName(
                          platform::os::UserName(), platform::ui::WindowHelper::SessionName(), "tavlo_probe_guard");
    }

    // What the channel made in the folder (Qt's own runtime folder may stand beside it).
    std::vector<std::string> ChannelEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find("tavlo") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    tavlo::test::TempFolder temp{"tavlo-channel"};
    QTemporaryDir programs;
    QString program = CopyAs(programs, QStringLiteral("tavlo_probe_guard"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(RunningCopyChannel, TheChannelIsASocketOnlyThisUserCanReachAndGoesWithTheCopy) {
    std::unique_ptr<Probe> first = StartFirst();
    struct stat file {};
    ASSERT_EQ(::lstat(Channel().c_str(), &file), 0);
    EXPECT_TRUE(S_ISSOCK(file.st_mode));
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_EQ(file.st_uid, ::geteuid());
    const std::vector<std::string> onlyTheChannel{std::filesystem::path(Channel()).filename().string()};
    EXPECT_EQ(ChannelEntries(), onlyTheChannel) << "nothing is left of the private folder the socket was made in";

    ExpectALaterStartRestores(*first);
    ASSERT_TRUE(first->process.waitForFinished(kProbeWaitMs));
    EXPECT_EQ(first->process.exitCode(), 3);
    EXPECT_TRUE(ChannelEntries().empty()) << "the copy removes its socket when it ends";
}

TEST_F(RunningCopyChannel, ASocketLeftByAKilledCopyIsTakenOver) {
    {
        std::unique_ptr<Probe> killed = StartFirst();
        killed->process.kill();
        ASSERT_TRUE(killed->process.waitForFinished(kProbeWaitMs));
    }
    struct stat left {};
    ASSERT_EQ(::lstat(Channel().c_str(), &left), 0) << "a killed copy leaves its socket behind";
    ASSERT_TRUE(S_ISSOCK(left.st_mode));

    std::unique_ptr<Probe> next = StartFirst();
    ExpectALaterStartRestores(*next);
}

// Something planted under the channel's name, and what of it must still stand after a start.
struct PlantedHolder {
    FileDescriptor ourListener;               // a socket of this user the check must not be led to
    std::unique_ptr<ForeignListener> foreign; // another user's process listening
};

struct PlantCase {
    const char* name;
    bool needsRoot;
    void (*plant)(const std::string& channel, const std::string& folder, PlantedHolder& holder);
};

void PlantFile(const std::string& channel, const std::string&, PlantedHolder&) {
    tavlo::test::WriteText(channel, "planted\n");
}

void PlantLinkToOurListener(const std::string& channel, const std::string& folder, PlantedHolder& holder) {
    const std::string target = folder + "/elsewhere";
    holder.ourListener = ListenAt(target);
    ASSERT_GE(holder.ourListener.get(), 0);
    ASSERT_EQ(::symlink(target.c_str(), channel.c_str()), 0);
}

void PlantSocketOfAnotherUser(const std::string& channel, const std::string&, PlantedHolder& holder) {
    holder.ourListener = ListenAt(channel);
    ASSERT_GE(holder.ourListener.get(), 0);
    ASSERT_EQ(::lchown(channel.c_str(), kNobody, kNobody), 0);
}

// The file looks like this user's, but the process behind it is another user's: the file was swapped.
void PlantOurFileAnotherUsersListener(const std::string& channel, const std::string&, PlantedHolder& holder) {
    holder.foreign = std::make_unique<ForeignListener>(channel);
    ASSERT_TRUE(holder.foreign->Listening());
    ASSERT_EQ(::lchown(channel.c_str(), ::geteuid(), ::getegid()), 0);
}

void PrintTo(const PlantCase& planted, std::ostream* out) {
    *out << planted.name;
}

class PlantedAtTheChannel : public RunningCopyChannel, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(PlantedAtTheChannel, IsNoRunningCopyAndIsLeftAsItIs) {
    if (GetParam().needsRoot && !IsRoot()) {
        GTEST_SKIP() << "only the superuser can make a socket of another user";
    }
    PlantedHolder holder;
    GetParam().plant(Channel(), temp.path().string(), holder);
    if (HasFatalFailure()) {
        return;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(Channel().c_str(), &before), 0);

    std::unique_ptr<Probe> start = Start();
    EXPECT_TRUE(start->WaitForLine("listening")) << "it starts as if no copy ran: " << start->seen.toStdString();

    struct stat after {};
    ASSERT_EQ(::lstat(Channel().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (holder.ourListener.get() >= 0) {
        EXPECT_FALSE(HasPendingConnection(holder.ourListener.get())) << "the check connected to it";
    }
}

INSTANTIATE_TEST_SUITE_P(RunningCopy, PlantedAtTheChannel,
                         ::testing::Values(PlantCase{"File", false, PlantFile},
                                           PlantCase{"LinkToASocketOfThisUser", false, PlantLinkToOurListener},
                                           PlantCase{"SocketOfAnotherUser", true, PlantSocketOfAnotherUser},
                                           PlantCase{"AnotherUsersListenerBehindOurFile", true,
                                                     PlantOurFileAnotherUsersListener}),
                         [](const ::testing::TestParamInfo<PlantCase>& planted) { return planted.param.name; });

TEST_F(RunningCopyChannel, AnotherUsersProcessGetsNoRestore) {
    if (!IsRoot()) {
        GTEST_SKIP() << "only the superuser can run a process as another user";
    }
    std::unique_ptr<Probe> first = StartFirst();
    EXPECT_EQ(RequestAsNobody(Channel()), "connect: Permission denied") << "the socket's rights keep others out";

    // Even where the rights were widened, the copy closes on another user's process unheard.
    ASSERT_EQ(::chmod(Channel().c_str(), 0666), 0);
    EXPECT_EQ(RequestAsNobody(Channel()), "closed unheard");
    EXPECT_FALSE(first->WaitForLine("restored", 500));

    ExpectALaterStartRestores(*first);
}

TEST_F(RunningCopyChannel, ALaterStartThatSaysNothingOrNeverStopsDoesNotHoldTheCopy) {
    std::unique_ptr<Probe> first = StartFirst();
    const FileDescriptor silent = ConnectTo(Channel());
    ASSERT_GE(silent.get(), 0);
    const FileDescriptor endless = ConnectTo(Channel());
    ASSERT_GE(endless.get(), 0);
    constexpr std::size_t kStream = std::size_t{1} << 20;
    EXPECT_LT(Flood(endless.get(), kStream), kStream) << "the copy reads a short request only";
    EXPECT_TRUE(ClosedWithin(endless.get(), kClosedWaitMs));

    ExpectALaterStartRestores(*first);
}

TEST_F(RunningCopyChannel, ALaterStartThatSaysNothingIsLetGo) {
    std::unique_ptr<Probe> first = StartFirst();
    const FileDescriptor silent = ConnectTo(Channel());
    ASSERT_GE(silent.get(), 0);
    EXPECT_TRUE(ClosedWithin(silent.get(), kClosedWaitMs));
    EXPECT_EQ(first->process.state(), QProcess::Running);
}

} // namespace
} // namespace ui_test
