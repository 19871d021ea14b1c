#include "app/program_main.h"
#include "console/main/main_procedure.h"
#include "platform/os/command_line.h"
#include "platform/store/owner_key.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    // The command line is taken before Qt removes the arguments it knows; the application object shows the
    // error manager's messages as message boxes from here on.
    platform::os::InitCommandLine(argc, argv);
    // Declared first, so it goes last: whichever way main ends, the key derivation is out of the crypto
    // library before the library's own clean-up at exit.
    const platform::store::KeyDerivationsFinisher keyDerivation;
    const platform::settings::LoadResult deployment = app::LoadProgramDeployment();
    app::StartParameterFileKey(deployment);
    platform::ui::Application application(argc, argv);
    return app::RunProgram(Main, deployment);
}
