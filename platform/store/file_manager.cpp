/*
 * Holds one thread's view of a file: the settings made before the first open, the keys registered
 * from the bound schema, an open count, the last error, and the walk behind SetOrder and ReadNext.
 * OpenFile opens at the first call and only counts after that. CloseFile closes when the count
 * returns to zero, and Shutdown closes at any count. Failing members record their code and text
 * through Fail.
 */
#include "platform/store/file_manager.h"

#include "platform/store/cursor.h"
#include "platform/store/open_file_state.h"
#include "platform/store/store_open.h"

namespace platform::store {

FileManager::FileManager() = default;

FileManager::~FileManager() = default;

void FileManager::Setup() {}

void FileManager::Shutdown() {
    CloseNow();
}

// Not virtual: a close at the end of the count must not run a derived class's shutdown.
void FileManager::CloseNow() {
    // The walk goes first, while the open state it was made over still exists. A zero count lets
    // the next OpenFile open afresh.
    walk_.reset();
    open_.reset();
    openCount_ = 0;
}

int FileManager::EnsureOpen(int mode) {
    // When the file is open already, the count is not raised, unlike a direct OpenFile.
    if (mode == kEnsureInitOnly || IsOpen()) {
        return kLevelBenign;
    }
    return OpenFile();
}

void FileManager::BindRecord(const RecordSchema* schema, void* record) {
    schema_ = schema;
    record_ = record;
}

void FileManager::SetLabel(std::string label) {
    label_ = std::move(label);
}
void FileManager::BindFileName(const std::string* nameRef) {
    nameRef_ = nameRef;
}
void FileManager::SetFileName(std::string name) {
    fixedName_ = std::move(name);
}

void FileManager::SetStore(StoreKind kind, std::string ownerName) {
    kind_ = kind;
    ownerName_ = std::move(ownerName);
}

void FileManager::AttachErrorManager(ErrorManager* errors) {
    errors_ = errors;
}
void FileManager::SetCreate(bool createWhenMissing) {
    create_ = createWhenMissing;
}
void FileManager::SetLockRecoverWait(int seconds) {
    lockRecoverWait_ = seconds;
}

int FileManager::DefineKey(std::string_view label) {
    const KeyDefinition* key = schema_ != nullptr ? schema_->FindKey(label) : nullptr;
    if (key == nullptr) {
        return Fail(kBadDeclaration, AnswerText(kBadDeclaration, "anahtar yok: " + std::string(label)));
    }
    // Keys are compared by their address in the schema, so a second call with the same label adds
    // nothing.
    for (const KeyDefinition* known : keys_) {
        if (known == key) {
            return kNoError;
        }
    }
    keys_.push_back(key);
    return kNoError;
}

std::string FileManager::FileName() const {
    // The bound global is read at each call, so a change to it takes effect at the next open.
    return nameRef_ != nullptr ? *nameRef_ : fixedName_;
}

std::string FileManager::MessageFileName() const {
    std::string name = FileName();
    return name.empty() ? label_ : name;
}

bool FileManager::IsOpen() const {
    return open_ != nullptr;
}
bool FileManager::IsReadOnly() const {
    return open_ != nullptr && open_->readOnly;
}

int FileManager::OpenFile() {
    if (IsOpen()) {
        ++openCount_;
        return kLevelBenign;
    }
    int level = OpenCounted();
    if (level == kLevelBenign) {
        openCount_ = 1;
    }
    return level;
}

int FileManager::CloseFile() {
    if (!IsOpen()) {
        return Fail(kNotOpen, AnswerText(kNotOpen));
    }
    // E.g. two OpenFile calls give a count of 2. The first CloseFile leaves the file open and the
    // second closes it.
    if (--openCount_ <= 0) {
        CloseNow();
    }
    return kNoError;
}

const KeyDefinition* FileManager::KeyOrFail(std::string_view label) {
    const KeyDefinition* key = schema_ != nullptr ? schema_->FindKey(label) : nullptr;
    if (key == nullptr) {
        Fail(kBadDeclaration, AnswerText(kBadDeclaration, "anahtar yok: " + std::string(label)));
    }
    return key;
}

int FileManager::Fail(int code, std::string text) {
    errorCode_ = code;
    // A success clears the text. A failure with no text of its own gets the code's standard text.
    errorText_ = code == kNoError ? std::string() : text.empty() ? AnswerText(code) : std::move(text);
    return code;
}

void FileManager::ClearRecord() {
    if (schema_ != nullptr && record_ != nullptr) {
        schema_->clear(record_);
    }
}

void FileManager::SetOrder(std::string_view keyLabel) {
    // The walk restarts only when the cursor accepts the key; otherwise no Start runs.
    if (walk_ && walk_->SetOrder(keyLabel) == kNoError) {
        walk_->Start();
    }
}

void FileManager::SetPosition(std::string_view keyLabel) {
    if (walk_ && walk_->SetOrder(keyLabel) == kNoError) {
        walk_->StartAt();
    }
}

int FileManager::ReadNext() {
    return walk_ ? walk_->Next() : Fail(kNotOpen, {});
}
int FileManager::ReadPrevious() {
    return walk_ ? walk_->Previous() : Fail(kNotOpen, {});
}

std::string FileManager::Position() const {
    // The row id is given as decimal text, the form TryReget parses back.
    return open_ && open_->hasCurrent ? std::to_string(open_->currentId) : std::string();
}

} // namespace platform::store
