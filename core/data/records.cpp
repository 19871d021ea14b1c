/*
 * Describes the layout and keys of the five stored files, each schema built once on its first call
 * and kept in a function-local static. Each builder binds a named field to its record member with
 * its width, then lists keys by field name and direction.
 */
#include "core/data/records.h"

using platform::store::Asc;
using platform::store::Desc;
using platform::store::KeyOptions;
using platform::store::RecordSchema;
using platform::store::SchemaBuilder;

namespace {

// The registers compare names through the installed case pairs and collation; a record with all key
// fields blank is kept out of their keys.
constexpr KeyOptions kRegisterUnique{.unique = true, .caseSensitive = false, .optional = true};
constexpr KeyOptions kRegisterDuplicates{.unique = false, .caseSensitive = false, .optional = true};
// Primary keys compare case exactly and keep every record in the key, blank ones included.
constexpr KeyOptions kPrimary{.unique = true, .caseSensitive = true, .optional = false};

} // namespace

const RecordSchema& UpdateSchema() {
    static const RecordSchema schema = SchemaBuilder<Update>(kUpdateBytes)
                                           .CText("FILENAME", &Update::FILENAME, 261)
                                           .Date("FILEDATE", &Update::FILEDATE)
                                           .Time("FILETIME", &Update::FILETIME)
                                           .Int32("FILESIZE", &Update::FILESIZE)
                                           .Key("Upd:KyUpdates", {Asc("FILENAME")}, kPrimary)
                                           .Build();
    return schema;
}

const RecordSchema& ParametrelerSchema() {
    static const RecordSchema schema =
        SchemaBuilder<Parametreler>(kParametrelerBytes)
            .CText("PARAMETRE", &Parametreler::PARAMETRE, 51)
            .Date("BASLANGIC", &Parametreler::BASLANGIC)
            .Date("BITIS", &Parametreler::BITIS)
            .CText("COMPUTERNAME", &Parametreler::COMPUTERNAME, 61)
            .CText("USERNAME", &Parametreler::USERNAME, 61)
            .CText("ACIKLAMA", &Parametreler::ACIKLAMA, 501)
            .CText("DEGER", &Parametreler::DEGER, 5001)
            .Key("PRM:TABLELINK", {Asc("PARAMETRE"), Asc("COMPUTERNAME"), Asc("USERNAME")}, kPrimary)
            .Build();
    return schema;
}

const RecordSchema& YilSchema() {
    static const RecordSchema schema = SchemaBuilder<Yil>(kYilBytes)
                                           .FixedText("FIRMAAD", &Yil::FIRMAAD, 20)
                                           .Int16("SIRANO", &Yil::SIRANO)
                                           .FixedText("PRGAD", &Yil::PRGAD, 20)
                                           .FixedText("AD", &Yil::AD, 20)
                                           .Key("YIL:Key", {Asc("FIRMAAD"), Asc("PRGAD"), Desc("AD")}, kRegisterUnique)
                                           .Key("YIL:KyYil", {Desc("AD")}, kRegisterDuplicates)
                                           .Build();
    return schema;
}

const RecordSchema& FirmalarSchema() {
    static const RecordSchema schema = SchemaBuilder<Firmalar>(kFirmalarBytes)
                                           .FixedText("FIRMAADI", &Firmalar::FIRMAADI, 20)
                                           .Int16("SIRANO", &Firmalar::SIRANO)
                                           .FixedText("PATH", &Firmalar::PATH, 64)
                                           .Key("FIR:Key", {Asc("FIRMAADI")}, kRegisterUnique)
                                           .Build();
    return schema;
}

const RecordSchema& PrgSchema() {
    static const RecordSchema schema = SchemaBuilder<Prg>(kPrgBytes)
                                           .FixedText("FIRMAAD", &Prg::FIRMAAD, 20)
                                           .Int16("SIRANO", &Prg::SIRANO)
                                           .FixedText("AD", &Prg::AD, 20)
                                           .FixedText("PATH", &Prg::PATH, 64)
                                           .Key("PRG:Key", {Asc("FIRMAAD"), Desc("AD")}, kRegisterUnique)
                                           .Key("PRG:KyAd", {Desc("AD")}, kRegisterDuplicates)
                                           .Build();
    return schema;
}
