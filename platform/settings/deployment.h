#pragma once

#include <string>
#include <string_view>

namespace platform::settings {

// Settings of one deployment that never belong in the code: owner names (the data files' keys), the update
// server's account, the support address, the access-code polynomial and the trusted signing roots. They
// never reach a log, the debug output or a message.
struct DeploymentSettings {
    std::string ownerName;        // the parameter file's
    std::string payrollOwnerName; // the payroll module's data files'
    std::string moduleOwnerName;  // the data files of every other module
    std::string ftpHost;
    std::string ftpUser;
    std::string ftpPassword;
    std::string supportEmail;
    std::string accessCodePolynomial;
    std::string trustedRoots; // PEM file of trusted code-signing roots (a relative name lies beside the deployment
                              // file); empty: the system's trust store
};

struct LoadResult {
    bool ok = false;
    std::string error; // Turkish, for the user, "|" between lines; names the file but holds no setting's value
};

inline constexpr const char* kDeploymentFileName = "tavlo-deployment.ini";
inline constexpr const char* kDeploymentEnvironment = "TAVLO_DEPLOYMENT";

// The file the deployment comes from: TAVLO_DEPLOYMENT when set and not empty, else tavlo-deployment.ini in
// programFolder (which ends in a separator).
std::string DeploymentPath(std::string_view programFolder);

// Reads section [Deployment] of the file (UTF-8 text, entry=value lines) into Deployment(). Fails, leaving Deployment()
// as it was, when the file is missing or unreadable, lacks OwnerName, or can be read by anyone but its owner.
LoadResult LoadDeployment(const std::string& path);

// Marks the process as one that holds secrets: from now on it leaves no core file, and no other process of
// the user may read its memory. LoadDeployment calls it before it reads the file.
void HoldSecrets();

// The process-wide deployment, set once at start.
DeploymentSettings& Deployment();

} // namespace platform::settings
