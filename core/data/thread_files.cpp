// The per-thread side of the five files: record buffers, public references, and the build and kill of
// the managers in their fixed order.

#include "core/data/file_declarations.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"

#include <thread>

thread_local UpdateAccess* Access_Update = nullptr;
thread_local ParametrelerAccess* Access_Parametreler = nullptr;
thread_local YilAccess* Access_Yil = nullptr;
thread_local FirmalarAccess* Access_Firmalar = nullptr;
thread_local PrgAccess* Access_Prg = nullptr;
thread_local UpdateRelations* Relate_Update = nullptr;
thread_local ParametrelerRelations* Relate_Parametreler = nullptr;
thread_local YilRelations* Relate_Yil = nullptr;
thread_local FirmalarRelations* Relate_Firmalar = nullptr;
thread_local PrgRelations* Relate_Prg = nullptr;

namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id firstThread = std::this_thread::get_id();

template <class Record> void CreateManagers() {
    auto& file = ThisThreadFile<Record>();
    file.access = std::make_unique<typename FileDeclaration<Record>::Access>();
    file.relations = std::make_unique<typename FileDeclaration<Record>::Relations>();
}

template <class Record> void PublishRelations() {
    FileDeclaration<Record>::PublicRelations() = ThisThreadFile<Record>().relations.get();
}

template <class Record> void SetupManagers() {
    ThisThreadFile<Record>().relations->SetupRelations();
}

template <class Record> void KillManagers() {
    auto& relations = ThisThreadFile<Record>().relations;
    if (!relations)
        return;
    relations->Shutdown();
    relations.reset();
}

void CreateFileManagers() {
    CreateManagers<Prg>();
    CreateManagers<Firmalar>();
    CreateManagers<Yil>();
    CreateManagers<Parametreler>();
    CreateManagers<Update>();
    PublishRelations<Prg>();
    PublishRelations<Firmalar>();
    PublishRelations<Yil>();
    PublishRelations<Parametreler>();
    PublishRelations<Update>();
}

void SetupFileManagers() {
    SetupManagers<Prg>();
    SetupManagers<Firmalar>();
    SetupManagers<Yil>();
    SetupManagers<Parametreler>();
    SetupManagers<Update>();
}

} // namespace

ThreadFiles& ThisThreadFiles() {
    thread_local ThreadFiles files;
    return files;
}

Update& UpdateRecord() {
    return ThisThreadFiles().update.record;
}
Parametreler& ParametrelerRecord() {
    return ThisThreadFiles().parametreler.record;
}
Yil& YilRecord() {
    return ThisThreadFiles().yil.record;
}
Firmalar& FirmalarRecord() {
    return ThisThreadFiles().firmalar.record;
}
Prg& PrgRecord() {
    return ThisThreadFiles().prg.record;
}

bool IsFirstThread() {
    return std::this_thread::get_id() == firstThread;
}

void BuildFileManagers() {
    // A second build on the same thread would shut down nothing and replace managers still in use.
    if (ThisThreadFiles().prg.relations)
        return;
    CreateFileManagers();
    SetupFileManagers();
}

void KillFileManagers() {
    KillManagers<Prg>();
    KillManagers<Firmalar>();
    KillManagers<Yil>();
    KillManagers<Parametreler>();
    KillManagers<Update>();
}

ThreadFileSet::ThreadFileSet() {
    if (!IsFirstThread())
        BuildFileManagers();
}

ThreadFileSet::~ThreadFileSet() {
    KillFileManagers();
}

void ThreadStartHook() {
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    // The file instances first, so that they outlive the managers the file set kills at thread end.
    ThisThreadFiles();
    thread_local ThreadFileSet fileSet;
    (void)fileSet;
}
