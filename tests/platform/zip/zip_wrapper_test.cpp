#include "platform/zip/zip_wrapper.h"

#include "platform/os/process.h"
#include "platform/ui/long_work.h"
#include "platform/zip/archive_build.h"
#include "platform/zip/zip_run.h"
#include "support/small_file_system.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace platform::zip;
using namespace tavlo::test;
namespace fs = std::filesystem;

const std::string kPassword = "Çok gizli bordro 2024";

// Every report a run gave, with the thread it came on.
class RecordingView : public ZipProgressView {
public:
    void ShowZipProgress(const ZipProgressReport& report) override {
        reports.push_back(report);
        threads.push_back(std::this_thread::get_id());
        for (const auto& name : report.addedNames)
            added.push_back(name);
    }
    std::vector<ZipProgressReport> reports;
    std::vector<std::thread::id> threads;
    std::vector<std::string> added;
};

class ZipWrapperTest : public ::testing::Test {
protected:
    int Run(const std::string& folder, const std::string& prefix, const std::string& password = "",
            ArchiveBuild* build = nullptr) {
        ZipWrapper zip;
        zip.Init(&view, [](const std::function<void()>& work, const std::function<void()>& show) {
            platform::ui::RunLongWork(work, {.progress = show});
        });
        zip.SetArchiveBuild(build);
        zip.SetArchiveComment("Orvak Bilişim Veri Yedekleri\n\nKlasör: " + folder);
        zip.SetFileComment(folder);
        zip.SetFileSpec(folder);
        zip.AddFileSpec("*.*");
        zip.SetEntryPrefix(prefix);
        if (!password.empty())
            zip.SetPassword(password);
        const int result = zip.Zip(archive, folder);
        error = zip.LastError();
        zip.Kill();
        return result;
    }
    // The reader's technical listing: one "Path = ..." line per entry, its method and comment lines.
    std::string Listing(const std::string& password = "") {
        auto out = SevenZip({"l", "-slt", "-p" + password, archive});
        return out.value_or("(the reader failed)");
    }
    std::map<std::string, std::string> Extracted(const std::string& password = "") {
        const std::string out = tree / "out";
        EXPECT_TRUE(SevenZip({"x", "-y", "-p" + password, "-o" + out, archive}).has_value());
        return FilesBelow(out);
    }
    static std::map<std::string, std::string> Prefixed(const std::map<std::string, std::string>& files,
                                                       const std::string& prefix) {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : files)
            out[prefix + name] = bytes;
        return out;
    }

    TempFolder tree{"tavlo-zip"};
    std::string archive = tree / "arsiv/yedek_ABC.zip";
    RecordingView view;
    std::string error;

    void SetUp() override { tree.MakeFolder("arsiv"); }
};

TEST_F(ZipWrapperTest, EncryptedArchivePassesTheIndependentReaderAndRestoresEveryFile) {
    const auto files = WriteYearFolder(tree, "ABC/FENTAL/2024");
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/", kPassword), kZipOk) << error;

    EXPECT_TRUE(SevenZip({"t", "-p" + kPassword, archive}).has_value());
    EXPECT_FALSE(SevenZip({"t", "-pwrong", archive}).has_value());
    const std::string listing = Listing(kPassword);
    EXPECT_NE(listing.find("Path = ABC/FENTAL/2024/Arşiv/2023 Aralık.dat"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Path = ABC/FENTAL/2024/boş klasör"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Method = AES-256 Deflate"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("ZipCrypto"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Comment = " + (tree / "ABC/FENTAL/2024")), std::string::npos) << listing;
    EXPECT_NE(listing.find("Klasör: "), std::string::npos) << listing;

    EXPECT_EQ(Extracted(kPassword), Prefixed(files, "ABC/FENTAL/2024/"));
    EXPECT_TRUE(fs::is_directory(tree / "out/ABC/FENTAL/2024/boş klasör"));
}

TEST_F(ZipWrapperTest, WithoutPasswordNothingIsEncrypted) {
    const auto files = WriteYearFolder(tree, "F/LOPREN/2023");
    ASSERT_EQ(Run(tree / "F/LOPREN/2023", "F/LOPREN/2023/"), kZipOk) << error;
    EXPECT_TRUE(SevenZip({"t", archive}).has_value());
    const std::string listing = Listing();
    EXPECT_EQ(listing.find("Encrypted = +"), std::string::npos) << listing;
    EXPECT_EQ(Extracted(), Prefixed(files, "F/LOPREN/2023/"));
}

// The runs of one backup add to one archive, written once into one file beside the previous archive, which
// keeps its name and its bytes until the new archive is whole and Finish gives it the name.
TEST_F(ZipWrapperTest, RunsOfOneBuildAddToOneArchiveThatTakesItsNameAtTheEnd) {
    const auto first = WriteYearFolder(tree, "ABC/FENTAL/2024");
    const auto second = WriteYearFolder(tree, "ABC/SUVANI/2024");
    WriteText(archive, "önceki");
    std::set<std::string> beside;
    std::string seenAtRename;
    {
        ArchiveBuild build(archive);
        ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/", kPassword, &build), kZipOk) << error;
        ASSERT_EQ(Run(tree / "ABC/SUVANI/2024", "ABC/SUVANI/2024/", kPassword, &build), kZipOk) << error;
        // The same folder again: its names are in the archive already, the run is refused and adds nothing.
        EXPECT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/", kPassword, &build), kZipFailed);
        EXPECT_EQ(ReadText(archive), "önceki");
        for (const auto& entry : fs::directory_iterator(tree / "arsiv"))
            beside.insert(entry.path().filename().string());
        RunFailure failure;
        ASSERT_TRUE(build.Finish(
            [&] {
                seenAtRename = ReadText(archive) + (SevenZip({"t", "-p" + kPassword, PartialArchiveName(archive)})
                                                        ? " / the new one is whole"
                                                        : " / the new one is not whole");
                fs::rename(archive, tree / "arsiv/eski.zip");
            },
            failure))
            << failure.error;
    }
    EXPECT_EQ(beside, (std::set<std::string>{"yedek_ABC.zip", "yedek_ABC.zip.part"}));
    EXPECT_EQ(seenAtRename, "önceki / the new one is whole");
    EXPECT_EQ(ReadText(tree / "arsiv/eski.zip"), "önceki");
    auto expected = Prefixed(first, "ABC/FENTAL/2024/");
    expected.merge(Prefixed(second, "ABC/SUVANI/2024/"));
    EXPECT_EQ(Extracted(kPassword), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(tree / "arsiv"), fs::directory_iterator()), 2);
}

// A build that took nothing writes no archive and never calls what would move the previous one aside.
TEST_F(ZipWrapperTest, BuildThatTookNothingLeavesTheArchiveWhereItIs) {
    tree.MakeFolder("BOS/alt");
    WriteText(archive, "önceki");
    bool called = false;
    {
        ArchiveBuild build(archive);
        ASSERT_EQ(Run(tree / "BOS/alt", "BOS/alt/", "", &build), kZipOk) << error;
        EXPECT_EQ(Run(tree / "YOK", "YOK/", "", &build), kZipFailed);
        EXPECT_TRUE(build.Empty());
        RunFailure failure;
        EXPECT_TRUE(build.Finish([&] { called = true; }, failure));
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(ReadText(archive), "önceki");
    EXPECT_EQ(std::distance(fs::directory_iterator(tree / "arsiv"), fs::directory_iterator()), 1);
}

// A run of its own writes a new archive in place of the one of that name.
TEST_F(ZipWrapperTest, RunOfItsOwnReplacesTheArchive) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    const auto second = WriteYearFolder(tree, "ABC/SUVANI/2024");
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/"), kZipOk) << error;
    ASSERT_EQ(Run(tree / "ABC/SUVANI/2024", "ABC/SUVANI/2024/"), kZipOk) << error;
    EXPECT_EQ(Extracted(), Prefixed(second, "ABC/SUVANI/2024/"));
}

TEST_F(ZipWrapperTest, LargeFilesAndManySmallOnesTogether) {
    // Above the size the workers take whole a file is compressed (and encrypted) while it is written; both
    // kinds mix in one run. The limit is lowered so the test needs no file of the real limit's size.
    std::map<std::string, std::string> files;
    files["big.dat"] = TextBytes(2u << 20, 7);
    files["big.rnd"] = RandomBytes(300'000, 8);
    for (int i = 0; i < 60; ++i)
        files["küçük/" + std::to_string(i) + ".txt"] =
            TextBytes(static_cast<std::size_t>(i * 37), static_cast<unsigned>(i));
    files["resim.jpg"] = RandomBytes(64'000, 9);
    for (const auto& [name, bytes] : files)
        tree.WriteFile("Y/" + name, bytes);
    ZipJob job;
    job.archive = archive;
    job.folder = tree / "Y";
    job.password = kPassword;
    job.wholeFileLimit = 100'000;
    RunProgress progress(0);
    int systemError = -1;
    ASSERT_TRUE(RunZip(job, progress, error, systemError)) << error;
    EXPECT_EQ(systemError, 0);

    EXPECT_TRUE(SevenZip({"t", "-p" + kPassword, archive}).has_value());
    EXPECT_EQ(Extracted(kPassword), files);
    // Bytes that do not shrink are kept at their size, give or take the encryption's few bytes.
    const std::string listing = Listing(kPassword);
    const std::size_t at = listing.find("Path = resim.jpg");
    ASSERT_NE(at, std::string::npos) << listing;
    const std::size_t packed = listing.find("Packed Size = ", at);
    ASSERT_NE(packed, std::string::npos) << listing;
    EXPECT_LE(std::stoul(listing.substr(packed + 14)), 64'000u + 100);
}

// More entries than the directory's end record can count: the archive's zip64 end records carry the count,
// and the independent reader finds every entry.
TEST_F(ZipWrapperTest, MoreEntriesThanTheEndRecordCounts) {
    constexpr int kFolders = 64;
    constexpr int kFiles = 1030; // 64 * 1030 + 64 folder entries = 65,984 entries
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = tree.path() / "COK" / std::to_string(f);
        fs::create_directories(folder);
        for (int i = 0; i < kFiles; ++i)
            WriteText(folder / std::to_string(i), std::to_string(f * kFiles + i));
    }
    ASSERT_EQ(Run(tree / "COK", "COK/"), kZipOk) << error;
    const auto listing = SevenZip({"l", archive});
    ASSERT_TRUE(listing.has_value());
    EXPECT_NE(listing->find(std::to_string(kFolders * kFiles) + " files, " + std::to_string(kFolders) + " folders"),
              std::string::npos)
        << listing->substr(listing->size() > 400 ? listing->size() - 400 : 0);
    EXPECT_TRUE(SevenZip({"t", archive}).has_value());
}

TEST_F(ZipWrapperTest, ProgressComesOnTheCallingThreadInEntryOrder) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "P/"), kZipOk) << error;
    ASSERT_FALSE(view.reports.empty());
    // Init shows the start: nothing written yet.
    EXPECT_EQ(view.reports.front().filePercent, 0);
    EXPECT_EQ(view.reports.front().totalPercent, 0);
    EXPECT_EQ(view.reports.front().currentName, "");
    for (const auto& id : view.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(view.reports.back().totalPercent, 100);
    // Each folder's names in byte order, a sub-folder's files where its name falls.
    EXPECT_EQ(view.added, (std::vector<std::string>{"P/Arşiv/2023 Aralık.dat", "P/BORDRO.DAT", "P/BOS.DAT",
                                                    "P/PERSONEL.DAT", "P/Şirket Öz Bilgi.txt"}));
}

// Without a runner the run holds the calling thread: the view hears of the start and of the end only.
TEST_F(ZipWrapperTest, WithoutARunnerTheViewHearsOfTheStartAndTheEnd) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    ZipWrapper zip;
    zip.Init(&view);
    zip.SetEntryPrefix("P/");
    ASSERT_EQ(zip.Zip(archive, tree / "ABC/FENTAL/2024"), kZipOk) << zip.LastError();
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_EQ(view.reports.front().totalPercent, 0);
    EXPECT_EQ(view.reports.back().totalPercent, 100);
    EXPECT_EQ(view.added.size(), 5u);
    EXPECT_TRUE(SevenZip({"t", archive}).has_value());
}

TEST_F(ZipWrapperTest, FlagsCollectTheCallsAndWhatWasAccepted) {
    const struct {
        const char* password;
        bool comments;
        std::uint32_t flags;
    } cases[] = {
        {"gizli", true, 1 | 0x80000 | 128 | 16 | 32 | 64},
        {"   ", true, 1 | 0x80000 | 128 | 32 | 64},
        {"", false, 1 | 0x80000 | 128},
    };
    for (const auto& c : cases) {
        ZipWrapper zip;
        if (c.comments) {
            zip.SetArchiveComment("a");
            zip.SetFileComment("f");
        }
        zip.SetFlag(kRunFlag);
        zip.SetFlag(kSubfoldersFlag);
        zip.SetFlag(kFolderPathsFlag);
        zip.SetPassword(c.password);
        EXPECT_EQ(zip.Flags(), c.flags) << c.password;
    }
}

TEST_F(ZipWrapperTest, PasswordLosesTrailingBlanksAndCountsSixtyFourCharacters) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    // 70 characters, the first two bytes long: a cut by bytes would keep 63 of them. (The independent
    // reader takes no more than 99 bytes of a password, so the rest is ASCII.)
    std::string password = "ğ" + std::string(69, 'a') + "   ";
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "", password), kZipOk) << error;
    const std::string first64 = "ğ" + std::string(63, 'a');
    EXPECT_TRUE(SevenZip({"t", "-p" + first64, archive}).has_value());
    EXPECT_FALSE(SevenZip({"t", "-p" + first64 + "a", archive}).has_value());
    EXPECT_FALSE(SevenZip({"t", "-p" + first64.substr(0, first64.size() - 1), archive}).has_value());
}

TEST_F(ZipWrapperTest, FailedRunsLeaveTheArchiveAsItWas) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/"), kZipOk) << error;
    const std::string before = ReadText(archive);

    tree.WriteFile("BAD/iyi.dat", "iyi");
    fs::create_symlink(tree / "BAD/yok.dat", tree / "BAD/kirik.dat");
    tree.WriteFile("NOTZIP/x.dat", "x");
    const struct {
        const char* what;
        std::string folder;
        std::string archivePath;
        int systemError; // what the destination answered; a folder that cannot be read is no fault of it
    } cases[] = {
        {"a folder that is not there", tree / "YOK", archive, 0},
        {"a link that leads nowhere", tree / "BAD", archive, 0},
        {"an archive in a folder that is not there", tree / "ABC/FENTAL/2024", tree / "yok/yedek.zip", ENOENT},
    };
    for (const auto& c : cases) {
        ZipWrapper zip;
        EXPECT_EQ(zip.Zip(c.archivePath, c.folder), kZipFailed) << c.what;
        EXPECT_FALSE(zip.LastError().empty()) << c.what;
        EXPECT_EQ(zip.LastSystemError(), c.systemError) << c.what << ": " << zip.LastError();
        EXPECT_EQ(ReadText(archive), before) << c.what;
    }
    // Nothing half-written is left beside the archive.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree / "arsiv"), fs::directory_iterator()), 1);
    EXPECT_TRUE(SevenZip({"t", archive}).has_value());
}

TEST_F(ZipWrapperTest, KilledRunLeavesThePreviousArchiveWhole) {
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    ASSERT_EQ(Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/", kPassword), kZipOk) << error;
    const std::string before = ReadText(archive);
    // Enough data that the run is still writing when the probe kills itself at its first progress.
    for (int i = 0; i < 8; ++i)
        tree.WriteFile("BIG/" + std::to_string(i) + ".dat", TextBytes(1u << 20, static_cast<unsigned>(i)));

    const auto result = platform::os::StartResolved(TAVLO_ZIP_PROBE, {archive, tree / "BIG", kPassword}, true);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_EQ(result.exitCode, 128 + 9) << "the probe was to be killed half-way";

    EXPECT_EQ(ReadText(archive), before);
    EXPECT_TRUE(SevenZip({"t", "-p" + kPassword, archive}).has_value());
    // The next run clears what the killed one left and adds its folder.
    ASSERT_EQ(Run(tree / "BIG", "BIG/", kPassword), kZipOk) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(tree / "arsiv"), fs::directory_iterator()), 1);
    EXPECT_TRUE(SevenZip({"t", "-p" + kPassword, archive}).has_value());
}

// An archive folder on a disk that takes no more writes: the run fails with the system's reason, the archive
// it had stays byte for byte and readable, and nothing half-written is left beside it.
TEST_F(ZipWrapperTest, DiskThatTakesNoMoreWritesLeavesTheArchiveAsItWas) {
    const fs::path disk = tree / "arsiv";
    TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(disk);
    WriteYearFolder(tree, "ABC/FENTAL/2023");
    WriteYearFolder(tree, "ABC/FENTAL/2024");
    const struct {
        const char* what;
        bool readOnly;
        bool earlierArchive;
        int systemError;
    } cases[] = {
        {"full, adding to an archive", false, true, ENOSPC},
        {"full, a first archive", false, false, ENOSPC},
        {"read-only, adding to an archive", true, true, EROFS},
        {"read-only, a first archive", true, false, EROFS},
    };
    for (const auto& c : cases) {
        const ChildAnswer answer = OnSmallFileSystem(disk, [&] {
            std::ostringstream out;
            std::string before;
            if (c.earlierArchive) {
                if (Run(tree / "ABC/FENTAL/2023", "ABC/FENTAL/2023/") != kZipOk)
                    return "the earlier archive failed: " + error;
                before = ReadText(archive);
            }
            if (c.readOnly) {
                if (std::string problem = RemountReadOnly(disk); !problem.empty())
                    return problem;
            } else {
                FillUp(disk);
            }
            out << "result=" << Run(tree / "ABC/FENTAL/2024", "ABC/FENTAL/2024/");
            ZipWrapper zip;
            out << " system=" << zip.Zip(archive, tree / "ABC/FENTAL/2024") << "/" << zip.LastSystemError();
            out << " error=" << (error.empty() ? "none" : "given");
            if (c.earlierArchive)
                out << " archive=" << (ReadText(archive) == before ? "same" : "changed")
                    << (SevenZip({"t", archive}).has_value() ? " readable" : " unreadable");
            out << " files:";
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(disk))
                names.insert(entry.path().filename().string());
            for (const std::string& name : names)
                out << " " << name;
            return out.str();
        });
        ASSERT_TRUE(answer.ran) << answer.text;
        std::string files = c.earlierArchive ? " yedek_ABC.zip" : "";
        if (!c.readOnly)
            files = " " + std::string(kFiller) + files;
        EXPECT_EQ(answer.text, "result=" + std::to_string(kZipFailed) + " system=" + std::to_string(kZipFailed) + "/" +
                                   std::to_string(c.systemError) + " error=given" +
                                   (c.earlierArchive ? " archive=same readable" : "") + " files:" + files)
            << c.what;
    }
}

} // namespace
