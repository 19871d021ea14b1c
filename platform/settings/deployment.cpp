/*
 * Finds and loads the deployment settings into one process-wide object. DeploymentPath picks the
 * file. LoadDeployment first calls HoldSecrets, then reads the file through ReadPrivateFile. It
 * turns each refusal into a user message and parses the text as INI. It replaces Deployment() only
 * after every value has been read.
 */
#include "platform/settings/deployment.h"

#include "platform/settings/deployment_file.h"
#include "platform/settings/ini_text.h"

#include <cstdlib>
#include <sys/prctl.h>

namespace platform::settings {

namespace {

constexpr std::string_view kSection = "Deployment";

// A missing section or entry reads as empty, just like an empty value. Only OwnerName is checked
// for that.
std::string Value(const detail::IniText& ini, std::string_view entry) {
    return ini.Find(kSection, entry).value_or(std::string{});
}

// The parts are joined with "|". For example, ("x:", "/a/d.ini") gives "x:|/a/d.ini", and an
// advice adds "|advice".
std::string Message(std::string_view what, const std::string& path, std::string_view advice = {}) {
    std::string text(what);
    text += "|";
    text += path;
    if (!advice.empty()) {
        text += "|";
        text += advice;
    }
    return text;
}

// A relative roots file lies beside the deployment file, never in whatever the current folder is.
std::string BesideTheFile(const std::string& deploymentPath, const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    // Example: "/opt/p/d.ini" with "roots.pem" gives "/opt/p/roots.pem". An empty name stays
    // empty, and a path without "/" leaves the name as given.
    const auto slash = deploymentPath.find_last_of('/');
    return slash == std::string::npos ? name : deploymentPath.substr(0, slash + 1) + name;
}

} // namespace

std::string DeploymentPath(std::string_view programFolder) {
    const char* overridden = std::getenv(kDeploymentEnvironment);
    // A variable set to an empty string counts as unset.
    if (overridden && *overridden) {
        return overridden;
    }
    // Joined with no separator, so programFolder must already end in one.
    return std::string(programFolder) + kDeploymentFileName;
}

void HoldSecrets() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

LoadResult LoadDeployment(const std::string& path) {
    // Called before the read, so the process can't be dumped while it holds the secrets.
    HoldSecrets();
    const detail::DeploymentFile file = detail::ReadPrivateFile(path);
    switch (file.status) {
    case detail::DeploymentFile::Status::Missing:
        return {false, Message("Kurulum ayarları dosyası bulunamadı:", path,
                               "Sahip adı ve sunucu bilgileri bu dosyada tutulur; dosya olmadan program çalışamaz.")};
    case detail::DeploymentFile::Status::Unreadable:
        return {false, Message("Kurulum ayarları dosyası okunamadı:", path)};
    case detail::DeploymentFile::Status::OpenToOthers:
        return {false, Message("Kurulum ayarları dosyasını sahibinden başka kullanıcılar da okuyabiliyor:", path,
                               "Dosyanın izinlerini yalnızca sahibi okuyup yazabilecek biçimde (600) düzeltin.")};
    case detail::DeploymentFile::Status::OwnedByOther:
        return {false, Message("Kurulum ayarları dosyası başka bir kullanıcıya ait:", path,
                               "Dosyanın sahibi programı çalıştıran kullanıcı ya da yönetici (root) olmalıdır.")};
    case detail::DeploymentFile::Status::Read:
        break;
    }
    const detail::IniText ini = detail::IniText::Parse(file.bytes);
    DeploymentSettings loaded;
    loaded.ownerName = Value(ini, "OwnerName");
    if (loaded.ownerName.empty()) {
        return {false, Message("Kurulum ayarları dosyasının [Deployment] bölümünde OwnerName değeri yok:", path)};
    }
    loaded.payrollOwnerName = Value(ini, "PayrollOwnerName");
    loaded.moduleOwnerName = Value(ini, "ModuleOwnerName");
    loaded.ftpHost = Value(ini, "FtpHost");
    loaded.ftpUser = Value(ini, "FtpUser");
    loaded.ftpPassword = Value(ini, "FtpPassword");
    loaded.supportEmail = Value(ini, "SupportEmail");
    loaded.accessCodePolynomial = Value(ini, "AccessCodePolynomial");
    loaded.trustedRoots = BesideTheFile(path, Value(ini, "TrustedRoots"));
    // Whole-struct assignment at the end: each earlier return leaves the previous settings
    // untouched.
    Deployment() = std::move(loaded);
    return {true, {}};
}

DeploymentSettings& Deployment() {
    // A function-local static, created on the first call and empty until LoadDeployment succeeds.
    static DeploymentSettings settings;
    return settings;
}

} // namespace platform::settings
