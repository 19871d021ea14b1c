/*
 * Turns a register's module key into a module kind and its year text into a number, then picks the
 * transfer program and command line from the module and a band of the old year. Only Payroll names
 * its program by year; Trade and Accounting choose between three fixed names, and FixedAssets and
 * Unknown produce an empty program text.
 */
#include "maintenance/year_end_table.h"

#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/text/number.h"

#include <cmath>

namespace maintenance {

// The key is clipped and upper-cased, so " fental " gives Payroll; any other key gives Unknown.
YearEndModule YearEndModuleOf(std::string_view moduleKey) {
    const std::string key = platform::text::Upper(platform::text::Clip(moduleKey));
    if (key == "FENTAL") {
        return YearEndModule::Payroll;
    }
    if (key == "LOPREN") {
        return YearEndModule::Trade;
    }
    if (key == "GARVANE") {
        return YearEndModule::Accounting;
    }
    if (key == "SUVANI") {
        return YearEndModule::FixedAssets;
    }
    return YearEndModule::Unknown;
}

int OldYearOf(std::string_view yearText) {
    const double year = platform::text::NumberFromText(yearText);
    // A folder name is no year beyond these bounds; the number only picks a band and names the next year.
    if (!(year > -1e6 && year < 1e6)) {
        return 0;
    }
    return static_cast<int>(std::trunc(year));
}

std::string YearEndExecutable(YearEndModule module, int oldYear) {
    // Bands: early is before 2004, middle is 2004 to 2007, current is 2019 on. Payroll from 2008
    // names the next year, so 2024 gives "Zemlor2025.exe Path=". Trade and Accounting from 2008 to
    // 2018 take the third name.
    const bool early = oldYear < 2004;
    const bool middle = oldYear >= 2004 && oldYear <= 2007;
    const bool current = oldYear >= 2019;
    switch (module) {
    case YearEndModule::Payroll:
        if (early) {
            return "Zemlor.exe Path=";
        }
        if (middle) {
            return "VKZZemlor.exe Path=";
        }
        return "Zemlor" + std::to_string(oldYear + 1) + ".exe Path=";
    case YearEndModule::Trade:
        return early ? "Lopren.exe Path=" : current ? "Lopren10.exe Path=" : "VkzLopren.exe Path=";
    case YearEndModule::Accounting:
        return early ? "Garvane.exe Path=" : current ? "Garvane10.exe Path=" : "VKzGarvane.exe Path=";
    case YearEndModule::FixedAssets:
    case YearEndModule::Unknown:
        break;
    }
    return {};
}

std::string YearEndCommandLine(YearEndModule module, int oldYear, std::string_view newFolder) {
    // For example, Payroll with 2024 and folder D gives "Zemlor2025.exe Path=D /Kapat".
    return YearEndExecutable(module, oldYear) + std::string(newFolder) + " /Kapat";
}

} // namespace maintenance
