// A second process for the store's tests: waits until a start file appears, then opens (creating when
// missing) a parameter-like file and adds one record. Exit status: 0 added, 10 the key existed already,
// 2 anything else, or any message shown.

#include "platform/store/file_manager.h"
#include "platform/store/store_error.h"
#include "platform/text/locale.h"
#include "store_test_records.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_add_helper <file> <owner> <name> <start file>\n");
        return 2;
    }
    platform::text::InstallTurkishLocale();
    platform::store::ErrorManager errors;
    int shown = 0;
    errors.SetPresenter([&](const platform::store::Message& message) {
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
        ++shown;
        return platform::store::Button::Ok;
    });
    errors.SetTerminator([](int) { std::_Exit(2); });
    while (!std::filesystem::exists(argv[4])) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    platform::store::FileManager file;
    store_test::Param record;
    store_test::Bind(file, store_test::ParamSchema(), record, platform::store::StoreKind::EncryptedFile, argv[1],
                     errors, argv[2]);
    if (file.OpenFile() != platform::store::kLevelBenign) {
        return 2;
    }
    file.ClearRecord();
    record.PARAMETRE = argv[3];
    int rc = file.TryAdd();
    if (rc != platform::store::kNoError && rc != platform::store::kDuplicateKey) {
        std::fprintf(stderr, "TryAdd: %d %s\n", rc, file.ErrorText().c_str());
    }
    file.CloseFile();
    if (shown != 0) {
        return 2;
    }
    return rc == platform::store::kNoError ? 0 : rc == platform::store::kDuplicateKey ? 10 : 2;
}
