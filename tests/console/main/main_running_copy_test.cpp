/*
 * Starts the running-copy probe twice as real processes on one program folder, first with
 * Glo:RunMany 0 and then with 1. Each copy's paint-mark file shows whether its window appeared.
 * Console owns each QProcess and kills a copy still running when it goes out of scope, so no copy
 * survives into the next round.
 */
#include "program_folder.h"

#include <QProcess>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A missing file makes getline fail, so this is true only once the first line reads exactly
// "painted".
bool Painted(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    return std::getline(in, line) && line == "painted";
}

// Polls every 20 ms for up to 20 s, then checks once more, so a paint that lands at the deadline
// still counts.
bool WaitForPaint(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Painted(file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Painted(file);
}

class Console {
public:
    Console(const fs::path& root, const fs::path& output, int runMany) {
        process_.start(TAVLO_RUNNING_COPY_PROBE, {QString::fromStdString(root.string()),
                                                  QString::fromStdString(output.string()), QString::number(runMany)});
    }
    // Locals are destroyed in reverse order, so second is killed before first; the 10 s wait keeps
    // a dying copy from overlapping the next round.
    ~Console() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

using RunningCopyTest = ProgramFolderTest;

// While only one copy may run, a second start leaves at once with exit code 0 and shows no window; when
// several may run, both show their windows.
TEST_F(RunningCopyTest, SecondStartLeavesOnlyWhenOneCopyMayRun) {
    MakeFolders({"ABC/FENTAL/2021"});
    for (int runMany : {0, 1}) {
        SCOPED_TRACE(runMany);
        const fs::path firstPaint = Root() / ("first-" + std::to_string(runMany));
        const fs::path secondPaint = Root() / ("second-" + std::to_string(runMany));
        Console first(Root(), firstPaint, runMany);
        ASSERT_TRUE(WaitForPaint(firstPaint));
        Console second(Root(), secondPaint, runMany);
        if (runMany == 0) {
            // With runMany 0, the second copy must leave on its own within 20 s.
            ASSERT_TRUE(second.Process().waitForFinished(20000));
            EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(second.Process().exitCode(), 0);
            EXPECT_FALSE(fs::exists(secondPaint));
        } else {
            EXPECT_TRUE(WaitForPaint(secondPaint));
            // A false result means the second copy was still running 300 ms after it painted.
            EXPECT_FALSE(second.Process().waitForFinished(300)) << "the second copy left";
        }
    }
}

} // namespace
