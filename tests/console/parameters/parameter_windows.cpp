/*
 * Supports the parameter-window tests: it sets and clears the deployment's access-code polynomial
 * around each test, writes and reads parameter-file records through the one shared record buffer,
 * and computes the day's code apart from the code under test. It also lets a test act in a window
 * that opens modally. Add and Stored each open and close the file themselves, so a test can call
 * them before or after a window runs.
 */
#include "parameter_windows.h"

#include "core/data/file_managers.h"
#include "platform/clock/clock.h"
#include "platform/settings/deployment.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

void ParameterWindowsTest::SetUp() {
    ProgramFolderTest::SetUp();
    // This must stay equal to the polynomial TodaysCode divides by, or the code the tests compute
    // is not the deployment's.
    platform::settings::Deployment().accessCodePolynomial = "0x1021";
}

void ParameterWindowsTest::TearDown() {
    // Cleared before the base tear-down so the polynomial does not carry into tests that use other
    // fixtures.
    platform::settings::Deployment().accessCodePolynomial.clear();
    ProgramFolderTest::TearDown();
}

void ParameterWindowsTest::Add(const StoredParameter& parameter) const {
    ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
    Parametreler& record = ParametrelerRecord();
    // Resets the whole shared buffer first, so nothing left from an earlier read or fetch reaches
    // the new record beyond the seven fields set below.
    record = Parametreler{};
    record.PARAMETRE = parameter.name;
    record.COMPUTERNAME = parameter.computer;
    record.USERNAME = parameter.user;
    record.ACIKLAMA = parameter.description;
    record.DEGER = parameter.value;
    record.BASLANGIC = parameter.start;
    record.BITIS = parameter.end;
    // A refused add, such as a repeated key, fails the test but still reaches CloseFile; the
    // streamed name tells which record it was.
    EXPECT_EQ(Access_Parametreler->TryAdd(), 0) << parameter.name;
    Access_Parametreler->CloseFile();
}

std::vector<StoredParameter> ParameterWindowsTest::Stored() const {
    std::vector<StoredParameter> stored;
    EXPECT_EQ(Access_Parametreler->OpenFile(), 0);
    const Parametreler kept = ParametrelerRecord(); // the buffer a window may still show
    // Reads in the file's key order, which index checks such as Stored()[1] rely on.
    Access_Parametreler->SetOrder("PRM:TABLELINK");
    while (Access_Parametreler->ReadNext() == 0) {
        const Parametreler& r = ParametrelerRecord();
        stored.push_back({r.PARAMETRE, r.COMPUTERNAME, r.USERNAME, r.ACIKLAMA, r.DEGER, r.BASLANGIC, r.BITIS});
    }
    // Puts the buffer back, so reading the whole file leaves no trace in a window still holding a
    // record.
    ParametrelerRecord() = kept;
    Access_Parametreler->CloseFile();
    return stored;
}

// The remainder of the message (each digit's value as one byte, most significant bit first) divided by
// x^16 + polynomial, by crossing out the leading terms of a bit array.
std::uint16_t RemainderByLongDivision(const std::string& digits, std::uint16_t polynomial) {
    // Digit characters give values 0 to 9, so each byte's top four bits are zero; an eight-digit
    // string gives 64 bits.
    std::vector<int> bits;
    for (char c : digits) {
        const int value = c - '0';
        for (int bit = 7; bit >= 0; --bit) {
            bits.push_back((value >> bit) & 1);
        }
    }
    std::vector<int> divisor(17);
    divisor[0] = 1; // x^16
    for (int bit = 0; bit < 16; ++bit) {
        // Bit 15 of the polynomial lands at divisor[1] and bit 0 at divisor[16], so the divisor
        // runs from x^16 down to x^0.
        divisor[std::size_t(16 - bit)] = (polynomial >> bit) & 1;
    }
    // Leads run while 17 bits remain; with 64 bits the lead goes 0 to 47, after which only the
    // last 16 bits can hold ones.
    for (std::size_t lead = 0; lead + 17 <= bits.size(); ++lead) {
        if (bits[lead] == 1) {
            for (std::size_t i = 0; i < 17; ++i) {
                bits[lead + i] ^= divisor[i];
            }
        }
    }
    std::uint16_t remainder = 0;
    for (std::size_t i = bits.size() - 16; i < bits.size(); ++i) {
        remainder = static_cast<std::uint16_t>((remainder << 1) | bits[i]);
    }
    return remainder;
}

std::string ParameterWindowsTest::TodaysCode(int daysFromToday) {
    int year = 0;
    int month = 0;
    int day = 0;
    platform::clock::SplitDay(platform::clock::Today() + daysFromToday, year, month, day);
    char digits[16];
    // "%04d%02d%02d" gives eight digits, which fit the 16-character buffer; the remainder is
    // returned as decimal, 0 to 65535, without leading zeros.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, month, day);
    return std::to_string(RemainderByLongDivision(digits, 0x1021));
}

void WhenWindowShows(const std::string& title, std::function<void(QWidget&)> act) {
    // Parented to the application, so it keeps polling after this returns while the caller blocks
    // in the code opening the window; call it before that code.
    auto* timer = new QTimer(qApp);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, title, act = std::move(act), deadline] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle().toStdString() == title) {
                // Stopped before act runs, because act may open a nested modal loop in which the
                // timer would fire again and call act twice.
                timer->stop();
                timer->deleteLater();
                act(*widget);
                return;
            }
        }
        // Checked only after no window matched, so a window showing right at the limit still gets
        // its act.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no window titled " << title << " showed";
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}
