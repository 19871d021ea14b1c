#include "core/data/file_managers.h"

#include "core/data/file_declarations.h"
#include "platform/settings/deployment.h"
#include "platform/store/error_manager.h"

using platform::store::FileManager;
using platform::store::RelationManager;

namespace {

// A lock held by another station is waited for this long before the open gives up.
constexpr int kLockRecoverWait = 10;

// Both stored files open under the deployment's owner name; the registers have none.
std::string OwnerNameOf(platform::store::StoreKind kind) {
    if (kind != platform::store::StoreKind::EncryptedFile)
        return {};
    return platform::settings::Deployment().ownerName;
}

} // namespace

template <class File> void FileAccess<File>::Setup() {
    using Declaration = FileDeclaration<File>;
    initialised_ = false;
    BindRecord(&Declaration::Schema(), &ThisThreadFile<File>().record);
    SetLabel(Declaration::kLabel);
    AttachErrorManager(&platform::store::GlobalErrorManager());
    SetStore(Declaration::kKind, OwnerNameOf(Declaration::kKind));
    // The store reads the name global at every open, so a program folder set later still counts.
    if (const std::string* name = Declaration::NameGlobal())
        BindFileName(name);
    else
        SetFileName(Declaration::FixedName());
    FileManager::Setup();
    Declaration::PublicAccess() = static_cast<typename Declaration::Access*>(this);
}

template <class File> void FileAccess<File>::Shutdown() {
    FileManager::Shutdown();
    FileDeclaration<File>::PublicAccess() = nullptr;
}

template <class File> int FileAccess<File>::EnsureOpen(int mode) {
    if (mode != platform::store::kEnsureInitOnly) {
        EnsureOpen(platform::store::kEnsureInitOnly);
        return FileManager::EnsureOpen(mode);
    }
    if (!initialised_) {
        initialised_ = true;
        // The owner name is taken again here: it must reach the store before the first open, and the
        // deployment may have been loaded after the managers were built.
        SetStore(FileDeclaration<File>::kKind, OwnerNameOf(FileDeclaration<File>::kKind));
        SetCreate(true);
        SetLockRecoverWait(kLockRecoverWait);
        for (const auto& key : FileDeclaration<File>::Schema().keys)
            DefineKey(key.label);
    }
    return platform::store::kLevelBenign;
}

template <class Record> void FileRelations<Record>::SetupRelations() {
    auto& access = *ThisThreadFile<Record>().access;
    access.Setup();
    RelationManager::Setup(&access, 1);
}

template <class Record> void FileRelations<Record>::Shutdown() {
    if (auto& access = ThisThreadFile<Record>().access)
        access->Shutdown();
    RelationManager::Shutdown();
    FileDeclaration<Record>::PublicRelations() = nullptr;
    ThisThreadFile<Record>().access.reset();
}

void YilRelations::DefineRelations() {
    DefineRelation(*Relate_Prg);
    RelationManager::DefineRelations();
}

void FirmalarRelations::DefineRelations() {
    DefineRelation(*Relate_Prg, platform::store::kRelationNone, platform::store::kRelationNone, "PRG:Key");
    DefineRelationLink("FIRMAADI", 20, "FIRMAAD", 20);
    RelationManager::DefineRelations();
}

void PrgRelations::DefineRelations() {
    DefineRelation(*Relate_Firmalar);
    DefineRelation(*Relate_Yil, platform::store::kRelationNone, platform::store::kRelationNone, "YIL:Key");
    DefineRelationLink("FIRMAAD", 20, "FIRMAAD", 20);
    DefineRelationLink("AD", 20, "PRGAD", 20);
    RelationManager::DefineRelations();
}

template class FileAccess<Update>;
template class FileAccess<Parametreler>;
template class FileAccess<Yil>;
template class FileAccess<Firmalar>;
template class FileAccess<Prg>;
template class FileRelations<Update>;
template class FileRelations<Parametreler>;
template class FileRelations<Yil>;
template class FileRelations<Firmalar>;
template class FileRelations<Prg>;
