// One update run as a process of its own, for the kill test: the updater window over a folder, against a
// server, until it closes by itself. It says "C" on its standard output when the window opens (the transfer
// begins) and "D" when the run has ended; the install's warning is answered as a user would.
//
//   updater_run_probe <folder> <host:port> <user> <password>

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/ui/application.h"
#include "updater/updater_window.h"

#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 5 || ::chdir(argv[1]) != 0) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::ui::Application application(argc, argv);
    platform::os::SetCommandLine("tavlo.exe");
    ClearGlobals();
    Glo.AppPath = platform::os::CurrentFolder();
    Glo.ParametreFile = platform::os::JoinPath(Glo.AppPath, "Parametre.DAT");
    platform::settings::DeploymentSettings& deployment = platform::settings::Deployment();
    deployment.ownerName = "kesinti-testi";
    deployment.ftpHost = argv[2];
    deployment.ftpUser = argv[3];
    deployment.ftpPassword = argv[4];
    ThreadStartHook();
    KillFileManagers();
    BuildFileManagers();
    {
        platform::messages::NextAnswers answerer;
        updater::UpdaterWindow window;
        QTimer::singleShot(0, [] {
            std::fputs("C\n", stdout);
            std::fflush(stdout);
        });
        window.Execute();
    }
    KillFileManagers();
    std::fputs("D\n", stdout);
    std::fflush(stdout);
    return 0;
}
