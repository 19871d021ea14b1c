/*
 * Tests LoadDeployment, Deployment() and DeploymentPath. The deployment file must belong to the
 * running user or root, must be neither readable nor writable by group or others, and must hold
 * OwnerName under [Deployment]. A refused file gives a Turkish message that names the path but
 * never the password text, and the settings loaded before stay in place. The DeploymentFile
 * fixture writes the file into the settings folder with an exact mode.
 */
#include "platform/settings/deployment.h"

#include "settings_fixture.h"

#include <sys/stat.h>

namespace {

using namespace platform::settings;

// Every key is set; TrustedRoots is relative, so the test can check where it is resolved.
const std::string kComplete = "[Deployment]\n"
                              "OwnerName=Gizli Sahip Ş\n"
                              "PayrollOwnerName=Bordro Sahibi\n"
                              "ModuleOwnerName=Modül Sahibi\n"
                              "FtpHost=ftp.example.test\n"
                              "FtpUser=guncelle\n"
                              "FtpPassword=s3cr3t-parola\n"
                              "SupportEmail=destek@example.test\n"
                              "AccessCodePolynomial=1,3,7\n"
                              "TrustedRoots=roots.pem\n";

class DeploymentFile : public SettingsFolder {
protected:
    // chmod after the write sets the exact mode whatever the umask is. Every call reuses the same
    // file name.
    std::string Make(const std::string& text, mode_t mode) {
        const std::string path = PathOf("tavlo-deployment.ini");
        WriteBytes(path, text);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
};

TEST_F(DeploymentFile, ReadsEverySettingFromAPrivateFile) {
    const LoadResult result = LoadDeployment(Make(kComplete, 0600));
    ASSERT_TRUE(result.ok) << result.error;
    const DeploymentSettings& d = Deployment();
    EXPECT_EQ(d.ownerName, "Gizli Sahip Ş");
    EXPECT_EQ(d.payrollOwnerName, "Bordro Sahibi");
    EXPECT_EQ(d.moduleOwnerName, "Modül Sahibi");
    EXPECT_EQ(d.ftpHost, "ftp.example.test");
    EXPECT_EQ(d.ftpUser, "guncelle");
    EXPECT_EQ(d.ftpPassword, "s3cr3t-parola");
    EXPECT_EQ(d.supportEmail, "destek@example.test");
    EXPECT_EQ(d.accessCodePolynomial, "1,3,7");
    // A relative TrustedRoots is resolved against the deployment file's folder.
    EXPECT_EQ(d.trustedRoots, PathOf("roots.pem")) << "beside the deployment file, not in the current folder";
}

TEST_F(DeploymentFile, RefusesBadFilesWithATurkishMessageAndKeepsTheLoadedSettings) {
    // A good load comes first, so each refusal can be shown to keep it.
    ASSERT_TRUE(LoadDeployment(Make(kComplete, 0600)).ok);
    const struct {
        const char* name;
        std::string text;
        mode_t mode;
        const char* expected;
    } cases[] = {
        {"readable by group", kComplete, 0640, "sahibinden başka kullanıcılar"},
        {"readable by others", kComplete, 0604, "sahibinden başka kullanıcılar"},
        {"writable by group", kComplete, 0620, "sahibinden başka kullanıcılar"},
        {"no owner name", "[Deployment]\nFtpHost=h\nFtpPassword=s3cr3t-parola\n", 0600, "OwnerName değeri yok"},
        {"owner name elsewhere", "[Other]\nOwnerName=x\n", 0600, "OwnerName değeri yok"},
        {"empty", "", 0600, "OwnerName değeri yok"},
    };
    // Each bad file must name its reason and its path, must leave out the password, and must leave
    // Deployment() holding the first load's owner name.
    for (const auto& c : cases) {
        const std::string path = Make(c.text, c.mode);
        const LoadResult result = LoadDeployment(path);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(path), std::string::npos) << c.name;
        EXPECT_EQ(result.error.find("s3cr3t"), std::string::npos) << c.name;
        EXPECT_EQ(Deployment().ownerName, "Gizli Sahip Ş") << c.name;
    }
}

// Another user's deployment file, private as it may be, would hand this console that user's owner names,
// server and signing roots: only the console's user or the system administrator may own it.
TEST_F(DeploymentFile, AFileOfAnotherUserIsRefused) {
    // Only root can give a file to another user.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user needs a test that runs as root";
    }
    const std::string path = Make(kComplete, 0600);
    // Hands the file to a different user and group id.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const LoadResult result = LoadDeployment(path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Kurulum ayarları dosyası başka bir kullanıcıya ait:|" + path +
                                "|Dosyanın sahibi programı çalıştıran kullanıcı ya da yönetici (root) olmalıdır.");
    // A root-owned file is accepted.
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    EXPECT_TRUE(LoadDeployment(path).ok) << "the system administrator's file is accepted";
}

// A missing path and a folder give different messages: one for not found, the other for
// unreadable.
TEST_F(DeploymentFile, AMissingFileOrAFolderIsRefused) {
    const LoadResult missing = LoadDeployment(PathOf("absent.ini"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("bulunamadı"), std::string::npos) << missing.error;
    const LoadResult folder = LoadDeployment(folder_.path().string());
    EXPECT_FALSE(folder.ok);
    EXPECT_NE(folder.error.find("okunamadı"), std::string::npos) << folder.error;
}

// An empty value counts as unset, and then the fixed name is joined to the given folder.
TEST_F(DeploymentFile, TheEnvironmentOverridesThePathBesideTheProgram) {
    unsetenv(kDeploymentEnvironment);
    EXPECT_EQ(DeploymentPath("/opt/tavlo/"), "/opt/tavlo/tavlo-deployment.ini");
    setenv(kDeploymentEnvironment, "", 1);
    EXPECT_EQ(DeploymentPath("/opt/tavlo/"), "/opt/tavlo/tavlo-deployment.ini");
    setenv(kDeploymentEnvironment, "/etc/tavlo/own.ini", 1);
    EXPECT_EQ(DeploymentPath("/opt/tavlo/"), "/etc/tavlo/own.ini");
    // Unset again, so later tests in this process get the default path.
    unsetenv(kDeploymentEnvironment);
}

} // namespace
