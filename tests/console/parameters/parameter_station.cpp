// A second copy of the program at work on the parameter file while a test's form has a record open: changes
// the value of a record or deletes it.
//   tavlo_parameter_station <parameter file> change|delete <name> [value]
// The owner name comes from the deployment file named by TAVLO_DEPLOYMENT. Exit status: 0 done, 2 bad
// arguments, 3 no such record or the write failed, 4 no deployment.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/settings/deployment.h"
#include "platform/store/error_manager.h"
#include "platform/text/locale.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        return 2;
    }
    const std::string action = argv[2];
    platform::text::InstallTurkishLocale();
    if (!platform::settings::LoadDeployment(platform::settings::DeploymentPath("")).ok) {
        return 4;
    }
    platform::store::GlobalErrorManager().SetTerminator([](int) { std::_Exit(5); });
    Glo.ParametreFile = argv[1];
    ThreadStartHook();
    BuildFileManagers();
    if (Access_Parametreler->OpenFile() != 0) {
        return 3;
    }
    Parametreler& record = ParametrelerRecord();
    record = Parametreler{};
    record.PARAMETRE = argv[3];
    if (Access_Parametreler->TryFetch("PRM:TABLELINK") != 0) {
        return 3;
    }
    int rc = 0;
    if (action == "change" && argc == 5) {
        record.DEGER = argv[4];
        rc = Access_Parametreler->TryPut();
    } else if (action == "delete") {
        rc = Access_Parametreler->DeleteRecord();
    } else {
        return 2;
    }
    Access_Parametreler->CloseFile();
    return rc == 0 ? 0 : 3;
}
