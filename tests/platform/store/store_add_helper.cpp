// A second process for the store's tests: waits until a start file appears, then opens (creating when
// missing) a parameter-like file and adds one record, or with a count that many records of long values
// (the file grows with each). Exit status: 0 added, 10 the key existed already, 2 anything else, or any
// message shown.

#include "platform/store/file_manager.h"
#include "platform/store/store_error.h"
#include "platform/text/locale.h"
#include "store_test_records.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: store_add_helper <file> <owner> <name> <start file> [count]\n");
        return 2;
    }
    platform::text::InstallTurkishLocale();
    platform::store::ErrorManager errors;
    int shown = 0;
    errors.SetPresenter([&](const platform::store::Message& message) {
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
        ++shown;
        return platform::store::Answer::Ok;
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
    int count = argc == 6 ? std::atoi(argv[5]) : 0;
    int rc = platform::store::kNoError;
    for (int i = 0; i < count && rc == platform::store::kNoError; ++i) {
        record = {std::string(argv[3]) + std::to_string(i), 0, 0, "", "", "", std::string(3000, 'v')};
        rc = file.TryAdd();
    }
    if (count == 0) {
        file.ClearRecord();
        record.PARAMETRE = argv[3];
        rc = file.TryAdd();
    }
    if (rc != platform::store::kNoError && rc != platform::store::kDuplicateKey) {
        std::fprintf(stderr, "TryAdd: %d %s\n", rc, file.ErrorText().c_str());
    }
    file.CloseFile();
    if (shown != 0) {
        return 2;
    }
    return rc == platform::store::kNoError ? 0 : rc == platform::store::kDuplicateKey ? 10 : 2;
}
