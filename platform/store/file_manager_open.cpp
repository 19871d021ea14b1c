// The open paths of a file manager and their messages: a failed attempt leads to at most one further
// attempt, and whatever still fails ends the program through the error manager.

#include "platform/store/cursor.h"
#include "platform/store/file_manager.h"
#include "platform/store/open_file_state.h"
#include "platform/store/store_open.h"

namespace platform::store {

namespace {

// Titles and texts of the open messages. FillPlaceholders puts the file's name at %File and the
// store's text at %ErrorText.
constexpr const char* kReadOnlyTitle = "Erişim Hatası";
constexpr const char* kReadOnlyText =
    "%File tablosuna yazma yetkisi ile erişilemedi. Salt okunur halde erişim denenecek.";
constexpr const char* kCreateTitle = "Tablo Oluşturma Hatası";
constexpr const char* kCreateText = "Hata: %File tablosu oluşturulurken hata oluştu. (%ErrorText)";
constexpr const char* kOpenTitle = "Tablo Erişim Hatası";
constexpr const char* kOpenText = "(%File) tablosu açılamadı.  Hata: %ErrorText.";
constexpr const char* kRebuildTitle = "Sıralama Düzeni Geçersiz";
constexpr const char* kRebuildText = "%File tablosunda sıralama düzeni geçersiz. Sıralama yeniden oluşturulacaktır.";
constexpr const char* kRebuildFailTitle = "Sıralama Oluşturulamadı";
constexpr const char* kRebuildFailText = "Hata: %File tablosunda kayıtlar sıralanırken hata oluştu. (%ErrorText)";

} // namespace

// Reaches the private open state for the helpers of this file.
struct OpenFileAccess {
    static StoreAnswer Attempt(FileManager& file, bool readOnly) {
        // The state is built apart and installed, with a fresh cursor, only on success. A failed
        // attempt therefore leaves the manager closed for the next attempt.
        auto state = std::make_unique<OpenFileState>();
        // A memory table takes neither the owner name nor the read-only flag.
        StoreAnswer answer = file.kind_ == StoreKind::MemoryTable
                                 ? OpenMemoryTable(file.FileName(), *file.schema_, *state)
                                 : OpenEncryptedFile(file.FileName(), file.ownerName_, *file.schema_, readOnly, *state);
        if (answer.code == kNoError) {
            file.open_ = std::move(state);
            file.walk_ = std::make_unique<Cursor>(file);
        }
        return answer;
    }

    static StoreAnswer Create(FileManager& file) {
        return CreateEncryptedFile(file.FileName(), file.ownerName_, *file.schema_);
    }

    static StoreAnswer Rebuild(FileManager& file) {
        return RebuildFileKeys(file.FileName(), file.ownerName_, *file.schema_);
    }
};

int FileManager::OpenCounted() {
    ErrorManager& errors = errors_ != nullptr ? *errors_ : GlobalErrorManager();
    std::string name = MessageFileName();
    // Records the answer as the manager's error, then shows a notice or a fatal message. It always
    // answers kLevelFatal, which the notice callers ignore.
    auto report = [&](const char* title, const char* text, const StoreAnswer& answer, bool fatal) {
        Fail(answer.code, answer.text);
        std::string filled = FillPlaceholders(text, {{"File", name}, {"ErrorText", answer.text}});
        fatal ? errors.Fatal(title, filled) : errors.Notice(title, filled);
        return kLevelFatal;
    };
    // Checked before any store call: an unbound record, or a schema with a problem, ends the
    // program with the open message.
    if (schema_ == nullptr || record_ == nullptr || !schema_->problem.empty()) {
        std::string detail = schema_ != nullptr ? schema_->problem : "kayıt bağlanmamış";
        return report(kOpenTitle, kOpenText, {kBadDeclaration, AnswerText(kBadDeclaration, detail)}, true);
    }
    StoreAnswer answer = OpenFileAccess::Attempt(*this, false);
    // On access denied comes one plain retry, then a notice and a read-only attempt. The answer of
    // that attempt goes to the final check below.
    if (answer.code == kAccessDenied) {
        // A lock-recovery wait gives this store nothing to act on: the second attempt is a plain one.
        answer = OpenFileAccess::Attempt(*this, false);
        if (answer.code == kAccessDenied) {
            report(kReadOnlyTitle, kReadOnlyText, answer, false);
            answer = OpenFileAccess::Attempt(*this, true);
        }
    } else if (answer.code == kFileMissing && create_ && kind_ == StoreKind::EncryptedFile) {
        StoreAnswer created = OpenFileAccess::Create(*this);
        if (created.code != kNoError) {
            return report(kCreateTitle, kCreateText, created, true);
        }
        answer = OpenFileAccess::Attempt(*this, false);
    } else if (answer.code == kKeysInvalid) {
        report(kRebuildTitle, kRebuildText, answer, false);
        StoreAnswer rebuilt = OpenFileAccess::Rebuild(*this);
        if (rebuilt.code != kNoError) {
            return report(kRebuildFailTitle, kRebuildFailText, rebuilt, true);
        }
        answer = OpenFileAccess::Attempt(*this, false);
    }
    // The last attempt's answer decides, and anything but success is fatal.
    if (answer.code != kNoError) {
        return report(kOpenTitle, kOpenText, answer, true);
    }
    // report left a notice's error here, e.g. kAccessDenied after a successful read-only open, so
    // a success must clear it.
    errorCode_ = kNoError;
    errorText_.clear();
    return kLevelBenign;
}

} // namespace platform::store
