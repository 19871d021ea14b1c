#include "app/program_ini_manager.h"

#include "core/data/globals.h"
#include "platform/text/chars.h"
#include "platform/text/number.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace app {

namespace {

constexpr std::string_view kSection = "Preserved";
constexpr std::string_view kRunMany = "Glo:RunMany";
constexpr std::string_view kButilPath = "Glo:BUTIL_Path";
constexpr std::size_t kMaxPathChars = 260;

// A byte takes the lowest 8 bits of the whole number (256 gives 0, -1 gives 255); a number too large for
// any whole-number type counts as 0.
std::uint8_t LowestByte(double value) {
    if (!(std::fabs(value) < 9.0e18)) {
        return 0;
    }
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) & 0xFF);
}

} // namespace

void ProgramIniManager::LoadPreserved() {
    Glo.RunMany = LowestByte(platform::text::NumberFromText(ReadValue(kSection, kRunMany, "")));
    Glo.BUTIL_Path = platform::text::CutChars(ReadValue(kSection, kButilPath, ""), kMaxPathChars);
    IniManager::LoadPreserved();
}

void ProgramIniManager::StorePreserved() {
    IniManager::StorePreserved();
    WriteValue(kSection, kRunMany, std::to_string(Glo.RunMany));
    WriteValue(kSection, kButilPath, platform::text::Clip(Glo.BUTIL_Path));
}

} // namespace app
