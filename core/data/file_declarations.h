#pragma once

// Private to the data layer: what each file manager binds (label, layout, store, name) and where this
// thread's references to its managers live. One specialisation per file keeps the five side by side.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"

#include <memory>
#include <string>
#include <type_traits>

template <class Record> struct FileDeclaration;

template <> struct FileDeclaration<Update> {
    using Access = UpdateAccess;
    using Relations = UpdateRelations;
    static constexpr const char* kLabel = "Update";
    static constexpr auto kKind = platform::store::StoreKind::EncryptedFile;
    static const platform::store::RecordSchema& Schema() { return UpdateSchema(); }
    // The update register belongs to the folder the program runs in, not to the program folder.
    static const std::string* NameGlobal() { return nullptr; }
    static std::string FixedName() { return platform::os::ToNative("OrvakUpdate\\OrvakPrg.dat"); }
    static Access*& PublicAccess() { return Access_Update; }
    static Relations*& PublicRelations() { return Relate_Update; }
};

template <> struct FileDeclaration<Parametreler> {
    using Access = ParametrelerAccess;
    using Relations = ParametrelerRelations;
    static constexpr const char* kLabel = "Parametreler";
    static constexpr auto kKind = platform::store::StoreKind::EncryptedFile;
    static const platform::store::RecordSchema& Schema() { return ParametrelerSchema(); }
    static const std::string* NameGlobal() { return &Glo.ParametreFile; }
    static std::string FixedName() { return {}; }
    static Access*& PublicAccess() { return Access_Parametreler; }
    static Relations*& PublicRelations() { return Relate_Parametreler; }
};

template <> struct FileDeclaration<Yil> {
    using Access = YilAccess;
    using Relations = YilRelations;
    static constexpr const char* kLabel = "Yil";
    static constexpr auto kKind = platform::store::StoreKind::MemoryTable;
    static const platform::store::RecordSchema& Schema() { return YilSchema(); }
    static const std::string* NameGlobal() { return &Glo.YilFile; }
    static std::string FixedName() { return {}; }
    static Access*& PublicAccess() { return Access_Yil; }
    static Relations*& PublicRelations() { return Relate_Yil; }
};

template <> struct FileDeclaration<Firmalar> {
    using Access = FirmalarAccess;
    using Relations = FirmalarRelations;
    static constexpr const char* kLabel = "Firmalar";
    static constexpr auto kKind = platform::store::StoreKind::MemoryTable;
    static const platform::store::RecordSchema& Schema() { return FirmalarSchema(); }
    static const std::string* NameGlobal() { return &Glo.FirmaFile; }
    static std::string FixedName() { return {}; }
    static Access*& PublicAccess() { return Access_Firmalar; }
    static Relations*& PublicRelations() { return Relate_Firmalar; }
};

template <> struct FileDeclaration<Prg> {
    using Access = PrgAccess;
    using Relations = PrgRelations;
    static constexpr const char* kLabel = "Prg";
    static constexpr auto kKind = platform::store::StoreKind::MemoryTable;
    static const platform::store::RecordSchema& Schema() { return PrgSchema(); }
    static const std::string* NameGlobal() { return &Glo.PrgFile; }
    static std::string FixedName() { return {}; }
    static Access*& PublicAccess() { return Access_Prg; }
    static Relations*& PublicRelations() { return Relate_Prg; }
};

// One file on one thread: its record buffer and the thread's own references to its managers (the
// relation manager owns the file manager). Members go in reverse order, so the managers go before the
// record they are bound to.
template <class Record> struct ThreadFile {
    Record record;
    std::unique_ptr<typename FileDeclaration<Record>::Access> access;
    std::unique_ptr<typename FileDeclaration<Record>::Relations> relations;
};

// The five file instances of a thread, made in the order Prg, Firmalar, Yil, Parametreler, Update and
// destroyed in the reverse order.
struct ThreadFiles {
    ThreadFile<Prg> prg;
    ThreadFile<Firmalar> firmalar;
    ThreadFile<Yil> yil;
    ThreadFile<Parametreler> parametreler;
    ThreadFile<Update> update;
};

ThreadFiles& ThisThreadFiles();

template <class Record> ThreadFile<Record>& ThisThreadFile() {
    ThreadFiles& files = ThisThreadFiles();
    if constexpr (std::is_same_v<Record, Prg>)
        return files.prg;
    else if constexpr (std::is_same_v<Record, Firmalar>)
        return files.firmalar;
    else if constexpr (std::is_same_v<Record, Yil>)
        return files.yil;
    else if constexpr (std::is_same_v<Record, Parametreler>)
        return files.parametreler;
    else
        return files.update;
}
