// Looks up a run of parameter names that the file does not have yet, as a second copy of the program
// would, so that a test can race two processes for the same names. Waits until the go file exists, so
// both copies start their lookups together.
//   core_data_parameter_adder <parameter file> <go file> <count>
// The owner name comes from the deployment file named by TAVLO_DEPLOYMENT. Exit status: 0 done, 3 the file
// layer showed a message, 4 no deployment, 5 the file layer ended the program.

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "platform/settings/deployment.h"
#include "platform/store/error_manager.h"
#include "platform/text/locale.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

bool messageShown = false;

void WaitFor(const std::string& goFile) {
    while (!std::filesystem::exists(goFile))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    platform::text::InstallTurkishLocale();
    if (!platform::settings::LoadDeployment(platform::settings::DeploymentPath("")).ok)
        return 4;
    auto& errors = platform::store::GlobalErrorManager();
    errors.SetPresenter([](const platform::store::Message& message) {
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
        messageShown = true;
        return platform::store::Answer::Ok;
    });
    errors.SetTerminator([](int) { std::_Exit(5); });

    Glo.ParametreFile = argv[1];
    ThreadStartHook();
    BuildFileManagers();
    WaitFor(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
        GetParameter("Yarış" + std::to_string(i));
    return messageShown ? 3 : 0;
}
