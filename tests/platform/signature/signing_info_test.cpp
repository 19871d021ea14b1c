/*
 * Tests ReturnSigningInfo and VerifySignature through their C buffers. It covers the lines
 * describing the valid fixture's signer, and the texts for unsigned, missing or unreadable files
 * and for no name. It also covers how answers are cut to the caller's length. Every text must end
 * in CR LF, which Lines checks while splitting. The cutting tests fill heap buffers of the exact
 * length with '#', so that a missing terminator shows.
 */
#include "signature_test_support.h"
#include "support/signature_pe_writer.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace tavlo::test {
namespace {

using platform::signature::ReturnSigningInfo;
using platform::signature::VerifySignature;

// Splits on CR LF. The start reaches the text's size only when the last line also ends in CR LF,
// and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end in CR LF: " << text;
    return lines;
}

TEST_F(SignatureTest, SigningInfoOfTheValidFileNamesTheSigner) {
    const Answer answer = SigningInfo(Files().File("valid.exe"));
    ASSERT_EQ(answer.result, 0) << answer.text;
    const std::vector<std::string> expected = {
        "Subject: O=Tavlo Test,CN=" + Files().signerName, "Issuer: O=Tavlo Test,CN=Tavlo Test Root",
        "Serial number: " + Files().signerSerial,         "Valid from: 2019-01-01 00:00:00 UTC",
        "Valid until: 2045-01-01 00:00:00 UTC",
    };
    EXPECT_EQ(Lines(answer.text), expected);
}

TEST_F(SignatureTest, SigningInfoFailsWithAReasonWhenThereIsNoSigner) {
    const Answer unsignedFile = SigningInfo(Files().File("unsigned.exe"));
    EXPECT_NE(unsignedFile.result, 0);
    EXPECT_EQ(unsignedFile.text, "The file is not signed\r\n");

    const auto missing = Files().File("no-such-module.exe");
    const Answer absent = SigningInfo(missing);
    EXPECT_NE(absent.result, 0);
    EXPECT_EQ(absent.text, "The file " + missing.string() + " cannot be opened: No such file or directory\r\n");
}

// What cannot be read as a file is refused with what went wrong, by both calls; a pipe does not keep the
// caller waiting, and a large file is read only where its headers say (sparse: nothing of it is written).
TEST_F(SignatureTest, WhatIsNotAReadableFileIsRefusedWithItsReason) {
    const auto folder = Files().File("a-folder.exe");
    std::filesystem::create_directories(folder);
    const auto pipe = Files().File("a-pipe.exe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // 2^32 + 1 bytes is more than 32 bits can count. resize_file fills the file with zeros, so
    // there is no MZ and it is refused as not a program.
    const auto large = Files().File("large.exe");
    WriteBytes(large, {});
    std::filesystem::resize_file(large, (std::uintmax_t{1} << 32) + 1);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder, "The name " + folder.string() + " does not name a file\r\n"},
        {pipe, "The name " + pipe.string() + " does not name a file\r\n"},
        {large, "The file is not a Windows program or library\r\n"},
    };
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(path.filename().string());
        const Answer verified = Verify(path);
        EXPECT_NE(verified.result, 0);
        EXPECT_EQ(verified.text, text);
        const Answer info = SigningInfo(path);
        EXPECT_NE(info.result, 0);
        EXPECT_EQ(info.text, text);
    }
    // Only the large file is removed; the folder and the pipe stay beside the fixtures.
    std::filesystem::remove(large);
}

// A null name and an empty name get the same refusal.
TEST_F(SignatureTest, NoFileNameIsRefusedWithAText) {
    char buffer[64] = "";
    EXPECT_NE(VerifySignature(nullptr, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "No file name was given\r\n");
    EXPECT_NE(ReturnSigningInfo("", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "No file name was given\r\n");
}

// The buffer is a heap block of exactly the length given, so that AddressSanitizer reports any byte written
// beyond it.
struct BufferCase {
    int length;
    std::size_t expectedBytes; // of the full text, before the terminating zero
};

// The text is 24 bytes long. Length n keeps at most n - 1 bytes and a zero: length 24 keeps 23 and
// drops the final LF, 25 keeps them all, and 1 writes only the zero.
TEST_F(SignatureTest, AnswersAreCutToTheBufferAndZeroTerminated) {
    const std::string full = "The file is not signed\r\n";
    const BufferCase cases[] = {{1, 0},
                                {2, 1},
                                {10, 9},
                                {static_cast<int>(full.size()), full.size() - 1},
                                {static_cast<int>(full.size()) + 1, full.size()},
                                {1024, full.size()}};
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<char> buffer(static_cast<std::size_t>(c.length), '#');
        EXPECT_NE(VerifySignature(Files().File("unsigned.exe").c_str(), buffer.data(), c.length), 0);
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, c.expectedBytes));
    }
}

TEST_F(SignatureTest, NoLengthOrNoBufferWritesNothingButStillAnswers) {
    // Zero and negative lengths must leave the buffer alone, while the result still tells the
    // outcome: nonzero for the unsigned file, 0 for the valid one.
    for (const int length : {0, -1, -1024}) {
        SCOPED_TRACE(length);
        char buffer[8] = "canary";
        EXPECT_NE(VerifySignature(Files().File("unsigned.exe").c_str(), buffer, length), 0);
        EXPECT_STREQ(buffer, "canary");
        EXPECT_EQ(ReturnSigningInfo(Files().File("valid.exe").c_str(), buffer, length), 0);
        EXPECT_STREQ(buffer, "canary");
    }
    // With a null buffer the valid file still verifies with 0.
    EXPECT_EQ(VerifySignature(Files().File("valid.exe").c_str(), nullptr, 1024), 0);
}

// The signer's name holds "İ" (two bytes in UTF-8): a cut through it keeps the text before the letter whole.
TEST_F(SignatureTest, ACutNeverSplitsAUtf8Letter) {
    const std::string full = SigningInfo(Files().File("valid.exe")).text;
    const std::size_t letter = full.find("İ");
    ASSERT_NE(letter, std::string::npos);
    // keep = letter leaves room for exactly the bytes before the letter. keep = letter + 1 leaves
    // room for one of its two bytes, which is dropped rather than written alone.
    for (const std::size_t keep : {letter, letter + 1}) {
        SCOPED_TRACE(keep);
        const int length = static_cast<int>(keep) + 1;
        std::vector<char> buffer(static_cast<std::size_t>(length), '#');
        EXPECT_EQ(ReturnSigningInfo(Files().File("valid.exe").c_str(), buffer.data(), length), 0);
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, letter));
    }
}

} // namespace
} // namespace tavlo::test
