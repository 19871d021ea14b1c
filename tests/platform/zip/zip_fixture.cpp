/*
 * Builds the data and the outside checks the zip tests compare against. It makes text-like and
 * random byte strings that are the same for the same seed, and writes a year folder whose map of
 * relative path to contents is the expected result of an extraction. It also runs the 7-Zip
 * command-line tool, preferring 7zz over 7z, and reads back every regular file below a folder into
 * the same kind of map.
 */
#include "zip_fixture.h"

#include "platform/os/executable_lookup.h"
#include "platform/os/process_capture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

namespace tavlo::test {

namespace fs = std::filesystem;

// Each copy of one 48 KiB block is prefixed with its decimal index ("0" + block, "1" + block, …),
// so no two copies are equal, yet deflate still sees word-like text; a size of 0 skips the loop
// and returns "".
std::string TextBytes(std::size_t size, unsigned seed) {
    static const char* const words[] = {"bordro ", "maaş ", "SGK ", "prim ", "çalışan ", "gün ", "2024 ", "\n"};
    // A block of words, repeated with its number written in: text that deflates as text does (the repeats
    // lie beyond deflate's window) without drawing a random number per word of a large file.
    constexpr std::size_t kBlock = 48 * 1024;
    std::mt19937 random(seed);
    std::string block;
    while (block.size() < kBlock)
        block += words[random() % 8];
    block.resize(kBlock);
    std::string text;
    text.reserve(size + kBlock);
    for (std::size_t n = 0; text.size() < size; ++n)
        text += std::to_string(n) + block;
    // The last copy usually overshoots, so the text is cut back to exactly size bytes.
    text.resize(size);
    return text;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    // Four spare bytes let the last 4-byte copy run past size when size is not a multiple of 4
    // (size 6 writes bytes 0 to 7 of 10) before the resize drops them.
    std::string bytes(size + 4, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        const auto word = static_cast<std::uint32_t>(random());
        std::memcpy(bytes.data() + i, &word, 4);
    }
    bytes.resize(size);
    return bytes;
}

// The empty sub-folder is made but not put in the returned map, because FilesBelow lists regular
// files only; the tests check that folder on its own.
std::map<std::string, std::string> WriteYearFolder(const TempFolder& root, const std::string& folder) {
    const std::map<std::string, std::string> files = {
        {"PERSONEL.DAT", TextBytes(200'000, 1)},           {"BORDRO.DAT", RandomBytes(70'000, 2)},
        {"Şirket Öz Bilgi.txt", "Ünvan: Çağ Ltd. Şti.\n"}, {"BOS.DAT", ""},
        {"Arşiv/2023 Aralık.dat", TextBytes(5'000, 3)},
    };
    for (const auto& [name, bytes] : files)
        root.WriteFile(folder + "/" + name, bytes);
    root.MakeFolder(folder + "/boş klasör");
    return files;
}

std::optional<std::string> SevenZip(const std::vector<std::string>& args) {
    auto tool = platform::os::FindInSearchPath("7zz");
    if (!tool)
        tool = platform::os::FindInSearchPath("7z");
    if (!tool)
        return std::nullopt;
    return platform::os::RunForOutput(*tool, args);
}

std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = ReadText(entry.path());
    }
    return files;
}

} // namespace tavlo::test
