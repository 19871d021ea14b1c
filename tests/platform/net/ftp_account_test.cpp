/*
 * Checks how an FTP host text is split into host and port, and how the FTP account is built from
 * the process-wide deployment settings.
 */
#include "platform/net/ftp_account.h"

#include <gtest/gtest.h>

#include "platform/settings/deployment.h"

namespace {

using platform::net::SplitHostPort;

TEST(FtpAccount, HostWithAndWithoutPort) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // A port is taken only after a plain host or a bracketed address. Port 0, 65536, trailing
    // letters, nothing after the colon, or a bare address with several colons all keep the whole
    // text as the host, with port 21.
    for (const Case& c : {Case{"ftp.example.com", "ftp.example.com", 21}, Case{"127.0.0.1:2121", "127.0.0.1", 2121},
                          Case{"[::1]:990", "::1", 990}, Case{"[::1]", "::1", 21}, Case{"::1", "::1", 21},
                          Case{"host:0", "host:0", 21}, Case{"host:65536", "host:65536", 21},
                          Case{"host:21x", "host:21x", 21}, Case{"host:", "host:", 21}, Case{"", "", 21}}) {
        const auto split = SplitHostPort(c.text);
        EXPECT_EQ(split.host, c.host) << c.text;
        EXPECT_EQ(split.port, c.port) << c.text;
    }
}

TEST(FtpAccount, FromTheDeploymentWithTheDefaultAccountName) {
    platform::settings::DeploymentSettings& deployment = platform::settings::Deployment();
    // The settings are shared by the whole process, so they are copied here and restored at the
    // end.
    const platform::settings::DeploymentSettings saved = deployment;
    deployment.ftpHost = "guncelleme.example:2121";
    // An empty user gives the fixed default account name, while a set user is taken as it is.
    deployment.ftpUser = "";
    deployment.ftpPassword = "parola";
    auto account = platform::net::DeploymentFtpAccount();
    EXPECT_EQ(account.host, "guncelleme.example");
    EXPECT_EQ(account.port, 2121);
    EXPECT_EQ(account.user, "OrvakFTP");
    EXPECT_EQ(account.password, "parola");
    deployment.ftpUser = "baska";
    EXPECT_EQ(platform::net::DeploymentFtpAccount().user, "baska");
    deployment = saved;
}

} // namespace
