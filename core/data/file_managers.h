#pragma once

#include "core/data/records.h"
#include "platform/store/file_manager.h"
#include "platform/store/relation_manager.h"

// The five files as every other part of the program reaches them: per thread one file manager and one
// relation manager of each file, and this thread's record buffer of each file. The relation manager owns
// its file manager and disposes of it when it shuts down.

// File managers: Setup binds the layout, the name and the store; the first EnsureOpen registers the keys.
template <class Record> class FileAccess : public platform::store::FileManager {
public:
    void Setup() override;
    void Shutdown() override;
    int EnsureOpen(int mode) override;
};

class UpdateAccess final : public FileAccess<Update> {};
class ParametrelerAccess final : public FileAccess<Parametreler> {};
class YilAccess final : public FileAccess<Yil> {};
class FirmalarAccess final : public FileAccess<Firmalar> {};
class PrgAccess final : public FileAccess<Prg> {};

// Relation managers: SetupRelations sets up the file manager, then the base with transaction framing on.
template <class Record> class FileRelations : public platform::store::RelationManager {
public:
    void SetupRelations();
    void Shutdown() override;
};

class UpdateRelations final : public FileRelations<Update> {};
class ParametrelerRelations final : public FileRelations<Parametreler> {};
// The registers know their relations: Firmalar -> Prg on the firm name, Prg -> Yil on firm and module.
class YilRelations final : public FileRelations<Yil> {
public:
    void DefineRelations() override;
};
class FirmalarRelations final : public FileRelations<Firmalar> {
public:
    void DefineRelations() override;
};
class PrgRelations final : public FileRelations<Prg> {
public:
    void DefineRelations() override;
};

// The public references of this thread: the relation-manager references are set when the managers are
// created, the file-manager references by each file manager's Setup; all are empty after KillFileManagers
// (and on a thread whose managers were never built).
extern thread_local UpdateAccess* Access_Update;
extern thread_local ParametrelerAccess* Access_Parametreler;
extern thread_local YilAccess* Access_Yil;
extern thread_local FirmalarAccess* Access_Firmalar;
extern thread_local PrgAccess* Access_Prg;
extern thread_local UpdateRelations* Relate_Update;
extern thread_local ParametrelerRelations* Relate_Parametreler;
extern thread_local YilRelations* Relate_Yil;
extern thread_local FirmalarRelations* Relate_Firmalar;
extern thread_local PrgRelations* Relate_Prg;

// This thread's record buffer of each file: the record operations of its file manager read into it and
// write from it.
Update& UpdateRecord();
Parametreler& ParametrelerRecord();
Yil& YilRecord();
Firmalar& FirmalarRecord();
Prg& PrgRecord();

// Creates and sets up the five managers of the calling thread (nothing is opened). Does nothing when this
// thread has them already.
void BuildFileManagers();

// Shuts down and frees the calling thread's managers, in the order Prg, Firmalar, Yil, Parametreler, Update.
void KillFileManagers();

// Lives as long as its thread: its construction builds the thread's managers on every thread but the first
// (whose managers the program's start builds once its error and settings managers are ready); its
// destruction kills them on every thread.
class ThreadFileSet {
public:
    ThreadFileSet();
    ~ThreadFileSet();
    ThreadFileSet(const ThreadFileSet&) = delete;
    ThreadFileSet& operator=(const ThreadFileSet&) = delete;
};

// The thread-start hook: clears this thread's window bytes, makes its five record buffers and builds its
// ThreadFileSet. Every thread runs it first; the program's start runs it for the first thread.
void ThreadStartHook();

// True on the thread that started the process.
bool IsFirstThread();
