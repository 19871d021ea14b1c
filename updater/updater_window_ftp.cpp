// The FTP client's callbacks of the updater window: the log field's lines, the next step after each
// completion, and the endings of a run.

#include "core/data/globals.h"
#include "platform/messages/presenter.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "updater/update_log.h"
#include "updater/updater_window.h"

namespace updater {

namespace {

constexpr const char* kClosingLine = "===== Ekranı kapatabilirsiniz =====\r\n";

// The client masks the password itself; a PASS line is masked here as well, so that no client of another
// make could ever put it into the log field.
std::string ShownCommand(const std::string& sent) {
    std::string command = platform::text::Clip(sent);
    if (command.size() >= 5 && platform::text::EqualNoCase(command.substr(0, 5), "PASS ")) {
        command = "PASS ****\r\n";
    }
    return command;
}

// A server may echo the password in any reply or error; the client masks it, and the texts the updater
// shows and logs are masked here once more against the run's own copy.
std::string WithoutPassword(std::string text, const std::string& password) {
    if (password.empty()) {
        return text;
    }
    for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at)) {
        text.replace(at, password.size(), "********");
        at += 8;
    }
    return text;
}

} // namespace

void UpdaterFtpControl::Process(const platform::net::Packet& packet) {
    if (packet.PACKETTYPE == platform::net::kPacketConnectionOpened) {
        WriteUpdateLog("Sunucuya bağlanıyor");
        window_.run_.conversation.Prepend("========== Sunucuya Bağlanıyor ==========\r\n");
    } else if (packet.PACKETTYPE == platform::net::kPacketDataReceived && packet.BINDATALEN > 0) {
        window_.run_.conversation.Prepend(
            WithoutPassword(packet.BINDATA.substr(0, packet.BINDATALEN), window_.run_.settings.PPASSWORD));
    }
    NetFTPClientControl::Process(packet);
}

void UpdaterFtpControl::Send(const platform::net::Packet& packet) {
    window_.run_.conversation.Prepend(
        WithoutPassword(">>" + ShownCommand(packet.BINDATA), window_.run_.settings.PPASSWORD));
    NetFTPClientControl::Send(packet);
}

void UpdaterFtpControl::ErrorTrap(const std::string& errorText, const std::string& functionName) {
    NetFTPClientControl::ErrorTrap(errorText, functionName);
    window_.EndWithError(errorText, functionName);
}

void UpdaterFtpControl::Done(const std::string& command) {
    NetFTPClientControl::Done(command);
    window_.OnCompleted(platform::text::Lower(platform::text::Clip(command)));
}

void UpdaterFtpData::Process(const platform::net::Packet& packet) {
    if (packet.PACKETTYPE == platform::net::kPacketConnectionOpened) {
        window_.run_.conversation.Prepend("========== Veri Bağlantısı Kuruldu ==========\r\n");
    }
    NetFTPClientData::Process(packet);
}

void UpdaterFtpData::ConnectionClosed() {
    window_.run_.conversation.Prepend("========== Veri Bağlantısı Kesildi ==========\r\n");
    window_.Hide("?FILEPROGRESS");
    NetFTPClientData::ConnectionClosed();
}

void UpdaterWindow::OnCompleted(const std::string& command) {
    if (command == platform::net::kCommandChangeDir) {
        control_.GetDirListing({});
    } else if (command == platform::net::kCommandGetDirListing) {
        walk_.PrepareListing();
    } else if (command == platform::net::kCommandGetRemoteFile) {
        if (const std::string failure = walk_.CheckArrival(); !failure.empty()) {
            // The run ends as after any failed download; the client itself saw nothing wrong.
            control_.Kill();
            EndWithError(failure, "GetRemoteFile");
            return;
        }
        walk_.ContinueTransfer();
    } else if (command == platform::net::kCommandQuit && Glo.Debug != 0) {
        EndOfDebugRun();
    }
}

void UpdaterWindow::EndOfDebugRun() {
    if (run_.settings.PSHOWDETAILS == 0) {
        PostClose();
        return;
    }
    WriteUpdateLog("Sunucu bağlantısı kesildi");
    run_.conversation.Append("===== Klasör tamamlandı  =====\r\n");
    run_.conversation.Append(kClosingLine);
    Enable("?CLOSE");
}

void UpdaterWindow::EndWithError(const std::string& errorText, const std::string& operation) {
    const std::string error = WithoutPassword(platform::text::Clip(errorText), run_.settings.PPASSWORD);
    walk_.AbandonDownload();
    WriteUpdateLog("===== Hata: (" + platform::text::Clip(operation) + ") " + error);
    if (run_.settings.PSHOWDETAILS == 0) {
        // With the log field hidden the window would close as after a success: the user is told first,
        // unless the run had already come to its end and only the quit went wrong.
        if (run_.PassNumber < 2) {
            platform::messages::Show("Güncelleme işleminde hata oluştu.|" + error, "Orvak Update",
                                     platform::messages::MessageIcon::Exclamation);
        }
        PostClose();
        return;
    }
    run_.conversation.Append("===== Hata: " + error + "\r\n");
    run_.conversation.Append(kClosingLine);
    Enable("?CLOSE");
}

} // namespace updater
