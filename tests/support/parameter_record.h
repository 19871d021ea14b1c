#pragma once

#include "core/data/file_managers.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavlo::test {

// Adds one parameter that applies to everyone at every date, in a file opened and closed around it, as a
// user of the parameter list would have left it.
inline void AddParameterRecord(std::string_view name, std::string_view value) {
    ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
    Parametreler& record = ParametrelerRecord();
    record = Parametreler{};
    record.PARAMETRE = name;
    record.DEGER = value;
    EXPECT_EQ(Access_Parametreler->TryAdd(), 0) << name;
    Access_Parametreler->CloseFile();
}

} // namespace tavlo::test
