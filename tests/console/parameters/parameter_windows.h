#pragma once

// What the tests of the parameter list, its form and the password window share: a program folder with a
// real encrypted parameter file, and a way to act in a window that another window opens modally.

#include "program_folder.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct StoredParameter {
    std::string name;
    std::string computer;
    std::string user;
    std::string description;
    std::string value;
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool operator==(const StoredParameter&) const = default;
};

class ParameterWindowsTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Add(const StoredParameter& parameter) const;
    // Every record of the file, in key order.
    std::vector<StoredParameter> Stored() const;
    // Today's code under the deployment's polynomial, as whoever hands it out computes it.
    static std::string TodaysCode(int daysFromToday = 0);
};

// The remainder of the digits' values (one byte each, most significant bit first) divided over GF(2) by
// x^16 + polynomial, by crossing out leading terms of a bit array.
std::uint16_t RemainderByLongDivision(const std::string& digits, std::uint16_t polynomial);

// Runs act once a visible top-level window with this title shows (a window opened modally by the code under
// test, whose loop then runs); gives up after a few seconds.
void WhenWindowShows(const std::string& title, std::function<void(QWidget&)> act);
// A control of a window by its use name.
template <class W> W* ControlOf(QWidget& window, const char* useName) {
    return window.findChild<W*>(QString::fromUtf8(useName));
}
