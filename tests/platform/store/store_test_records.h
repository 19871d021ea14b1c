#pragma once

// Record layouts of the store's tests: one like a register (fixed texts, descending and optional
// case-insensitive keys, a duplicate key) and one like the parameter file (zero-terminated texts, dates,
// a unique case-sensitive key over three fields).

#include "platform/store/file_manager.h"
#include "platform/store/schema.h"

#include <cstdint>
#include <string>

namespace store_test {

struct Year {
    std::string FIRMAAD;
    std::int16_t SIRANO = 0;
    std::string PRGAD;
    std::string AD;
};

inline const platform::store::RecordSchema& YearSchema() {
    using namespace platform::store;
    static const RecordSchema schema = SchemaBuilder<Year>(62)
                                           .FixedText("FIRMAAD", &Year::FIRMAAD, 20)
                                           .Int16("SIRANO", &Year::SIRANO)
                                           .FixedText("PRGAD", &Year::PRGAD, 20)
                                           .FixedText("AD", &Year::AD, 20)
                                           .Key("YIL:Key", {Asc("FIRMAAD"), Asc("PRGAD"), Desc("AD")},
                                                {.unique = true, .caseSensitive = false, .optional = true})
                                           .Key("YIL:KyYil", {Desc("AD")}, {.caseSensitive = false, .optional = true})
                                           .Build();
    return schema;
}

struct Param {
    std::string PARAMETRE;
    std::int32_t BASLANGIC = 0;
    std::int32_t BITIS = 0;
    std::string COMPUTERNAME;
    std::string USERNAME;
    std::string ACIKLAMA;
    std::string DEGER;
};

// The parameter fields of any struct that has them; tests of upgrades add fields of their own.
template <class T> platform::store::SchemaBuilder<T> ParamFields(std::size_t recordBytes) {
    platform::store::SchemaBuilder<T> builder(recordBytes);
    builder.CText("PARAMETRE", &T::PARAMETRE, 51)
        .Date("BASLANGIC", &T::BASLANGIC)
        .Date("BITIS", &T::BITIS)
        .CText("COMPUTERNAME", &T::COMPUTERNAME, 61)
        .CText("USERNAME", &T::USERNAME, 61)
        .CText("ACIKLAMA", &T::ACIKLAMA, 501)
        .CText("DEGER", &T::DEGER, 5001);
    return builder;
}

inline const platform::store::KeyComponent kParamKey[] = {
    platform::store::Asc("PARAMETRE"), platform::store::Asc("COMPUTERNAME"), platform::store::Asc("USERNAME")};

inline const platform::store::RecordSchema& ParamSchema() {
    static const platform::store::RecordSchema schema =
        ParamFields<Param>(5683)
            .Key("PRM:TABLELINK", {kParamKey[0], kParamKey[1], kParamKey[2]}, {.unique = true, .caseSensitive = true})
            .Build();
    return schema;
}

inline constexpr const char* kOwner = "TESTOWNER123";

// Binds a manager to one record and one store, as a file's own Setup would.
template <class Record>
void Bind(platform::store::FileManager& manager, const platform::store::RecordSchema& schema, Record& record,
          platform::store::StoreKind kind, const std::string& name, platform::store::ErrorManager& errors,
          const std::string& owner = kOwner) {
    manager.BindRecord(&schema, &record);
    manager.SetLabel("Test");
    manager.SetFileName(name);
    manager.SetStore(kind, owner);
    manager.AttachErrorManager(&errors);
    manager.SetCreate(true);
    manager.Setup();
    for (const auto& key : schema.keys) {
        manager.DefineKey(key.label);
    }
}

} // namespace store_test
