/*
 * Window that drives one update run. Setup fills the transfer settings from the deployment and
 * makes the updater and archive folders. It then clears leftovers of a killed run, fixes the
 * signature setting, opens the register files and wires the control and data FTP connections.
 * Opening the window starts the connection in the first remote folder. Every event first goes to
 * both connections, and the conversation field is refreshed only when its text changed. Shutdown
 * kills the connections, abandons a download that was cut off, closes the register files and saves
 * the zoom steps. OrvakUpdate runs the window and keeps its answer.
 */
#include "updater/updater_window.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/messages/presenter.h"
#include "platform/net/ftp_account.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_file.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/text/number.h"
#include "platform/ui/window_placement.h"
#include "updater/install_updates.h"
#include "updater/update_log.h"
#include "updater/updater_leftovers.h"
#include "updater/updater_window_spec.h"

#include <algorithm>

namespace updater {

namespace {

using platform::ui::Event;
using platform::ui::EventKind;

constexpr const char* kProcedure = "OrvakUpdate";
constexpr const char* kZoomKey = "sz::Conversation_Zoom";
constexpr const char* kFirstFolder = "/_Prg";
// The client's fields take at most this many characters.
constexpr std::size_t kClientFieldChars = 252;

std::string SettingsFile() {
    return platform::os::ToNative(".\\tavlo.INI");
}

std::int16_t SavedSteps(const std::string& text) {
    // The number is clamped to the int16 range before the cast, so a stored "40000" gives 32767
    // and the cast cannot overflow.
    return static_cast<std::int16_t>(std::clamp(platform::text::NumberFromText(text), -32768.0, 32767.0));
}

bool Is(const Event& event, std::string_view control) {
    return platform::text::EqualNoCase(event.control, control);
}

} // namespace

UpdaterWindow::UpdaterWindow() : WindowController(UpdaterWindowSpec()) {}

UpdaterWindow::~UpdaterWindow() = default;

int UpdaterWindow::Setup() {
    platform::store::GlobalErrorManager().PushProcedureName(kProcedure);
    // When the base Setup does not go on, its level is returned before any part of the run is
    // prepared.
    if (const int level = WindowController::Setup(); level != platform::ui::kLevelGoOn) {
        return level;
    }
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    FillTransferSettings();
    run_.UpdateFolderName = kUpdateFolderName;
    // Either folder may exist already; one that cannot be made shows up later, when nothing lands in it.
    const std::string updateFolder = platform::os::JoinPath(run_.settings.PLOCALFILENAME, run_.UpdateFolderName);
    platform::os::CreateFolder(updateFolder);
    const std::string archiveFolder = platform::os::JoinPath(updateFolder, kArchiveFolderName);
    platform::os::CreateFolder(archiveFolder);
    // A run that was killed may have left partial downloads and staged copies; they go before anything else.
    RemoveUpdaterLeftovers(run_.settings.PLOCALFILENAME, updateFolder, archiveFolder);
    // What the install trusts is fixed now, before anything is downloaded.
    run_.checkSignatures = SignatureCheckInForce();
    // Only in debug mode is confirmation asked. A refusal returns before the register files are
    // opened, so filesOpened_ stays false.
    if (Glo.Debug != 0 &&
        platform::messages::Show("Tüm program dosyaları indirilecek. Devam etmek istediğinize emin misiniz?",
                                 "Orvak Güncelleme", platform::messages::MessageIcon::Question,
                                 platform::messages::MessageButtons::YesNo) != platform::messages::Answer::Yes) {
        return platform::ui::kLevelRefuse;
    }
    Relate_Update->OpenFiles(0);
    // Tells Shutdown that CloseFiles is owed.
    filesOpened_ = true;
    ShowWindow();
    WireClient();
    zoom_.Init(*this, "?CONVERSATION");
    zoom_.ZoomSteps(SavedSteps(platform::settings::ReadIniValue(kProcedure, kZoomKey, "0", SettingsFile())));
    Hide("?FILEPROGRESS");
    Disable("?CLOSE");
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    RegisterAlertKeys();
    return platform::ui::kLevelGoOn;
}

void UpdaterWindow::FillTransferSettings() {
    // The account's password is copied into the run and the client from here on.
    platform::settings::HoldSecrets();
    const platform::net::FtpAccount account = platform::net::DeploymentFtpAccount();
    TransferSettings& settings = run_.settings;
    // The host keeps its ":port" when the deployment gives one; the client reads it from there.
    settings.PSERVERHOST = platform::settings::Deployment().ftpHost;
    settings.PPORT = 21;
    settings.PUSER = account.user;
    settings.PPASSWORD = account.password;
    settings.PPASSIVEMODE = 1;
    settings.PBINARYTRANSFER = 1;
    settings.PSSLMODE = 0;
    settings.PACTION = "get";
    settings.PREMOTEFILENAME = kFirstFolder;
    settings.PLOCALFILENAME = platform::os::CurrentFolder();
    // In debug mode this is nonzero. ConnectToServer then sets it to 0 and posts the details
    // button, and ToggleDetails sees 0, opens the field and sets it back to 1.
    settings.PSHOWDETAILS = Glo.Debug;
    // Pass 0 walks "/_Prg" first.
    run_.PassNumber = 0;
}

void UpdaterWindow::WireClient() {
    control_.PASSIVEMODE = run_.settings.PPASSIVEMODE;
    control_.SUPPRESSERRORMSG = 1;
    control_.DATACONNECTION = &data_;
    control_.Init(0);
    data_.CONTROLCONNECTION = &control_;
    // The data connection is initialised with 0 when the control uses passive mode and with 1
    // otherwise.
    data_.Init(control_.PASSIVEMODE == 1 ? 0 : 1);
    control_.SetWaker([this] { wake_.Wake(); });
}

int UpdaterWindow::Shutdown() {
    // Both connections are killed before the base Shutdown, so no transfer goes on during the
    // close. When the base refuses, the return skips the cleanup below.
    control_.Kill();
    data_.Kill();
    if (const int level = WindowController::Shutdown(); level != 0) {
        return level;
    }
    // A download cut off by the close never arrived: the register must not count it as fetched.
    walk_.AbandonDownload();
    if (filesOpened_) {
        Relate_Update->CloseFiles(0);
        filesOpened_ = false;
    }
    // The zoom steps are written back under the same key that Setup reads them from.
    platform::settings::WriteIniValue(kProcedure, kZoomKey, std::to_string(zoom_.GetSteps()), SettingsFile());
    zoom_.Kill();
    platform::store::GlobalErrorManager().PushProcedureName({});
    return 0;
}

int UpdaterWindow::OnEvent(const Event& event) {
    // Both connections take their share of the event before the window's own handling does.
    control_.TakeEvent();
    data_.TakeEvent();
    const int level = WindowController::OnEvent(event);
    ShowConversation();
    return level;
}

int UpdaterWindow::OnWindowEvent(const Event& event) {
    const int level = WindowController::OnWindowEvent(event);
    // The connection is opened only on OpenWindow, after Setup has shown the window.
    if (event.kind == EventKind::OpenWindow) {
        ConnectToServer();
    }
    return level;
}

void UpdaterWindow::ConnectToServer() {
    ShowStatus(*this, "Sunucuya Bağlanıyor...");
    if (run_.settings.PSHOWDETAILS != 0) {
        run_.settings.PSHOWDETAILS = 0;
        Post(EventKind::Accepted, "?DETAILSBUTTON");
    }
    const TransferSettings& settings = run_.settings;
    // The client fields hold at most 252 characters, so longer host, user or password values are
    // cut.
    control_.SERVERHOST = platform::text::CutChars(settings.PSERVERHOST, kClientFieldChars);
    control_.CONTROLPORT = settings.PPORT;
    control_.USER = platform::text::CutChars(settings.PUSER, kClientFieldChars);
    control_.PASSWORD = platform::text::CutChars(settings.PPASSWORD, kClientFieldChars);
    control_.PASSIVEMODE = settings.PPASSIVEMODE;
    control_.OPENNEWCONTROLCONNECTION = 1;
    control_.BINARYTRANSFER = settings.PBINARYTRANSFER;
    control_.SetSSLMode(settings.PSSLMODE, &data_);
    // The file progress bar follows each percent the client reports.
    control_.PROGRESSCONTROL = [this](int percent) { SetText("?FILEPROGRESS", std::to_string(percent)); };
    // After FillTransferSettings, PREMOTEFILENAME is "/_Prg".
    control_.ChangeDir(settings.PREMOTEFILENAME);
}

int UpdaterWindow::OnAccepted(const Event& event) {
    const int level = WindowController::OnAccepted(event);
    if (Is(event, "?CLOSE")) {
        // The record is synced before the window closes.
        SyncRecord();
        PostClose();
    } else if (Is(event, "?DETAILSBUTTON")) {
        SyncRecord();
        ToggleDetails();
    }
    return level;
}

void UpdaterWindow::ToggleDetails() {
    if (run_.settings.PSHOWDETAILS == 0) {
        const QRect field = ControlPosition("?CONVERSATION");
        // The window ends 5 pixels below the conversation field. A field at y 120 with height 200
        // gives a height of 325.
        SetWindowHeight(field.y() + field.height() + 5);
        run_.settings.PSHOWDETAILS = 1;
    } else {
        const QRect close = ControlPosition("?CLOSE");
        // The window shrinks to 3 pixels below the Close button, which hides the conversation
        // field.
        SetWindowHeight(close.y() + close.height() + 3);
        run_.settings.PSHOWDETAILS = 0;
    }
}

void UpdaterWindow::ShowConversation() {
    // Comparing first avoids setting the same text again on every event.
    if (run_.conversation.Text() != shownConversation_) {
        shownConversation_ = run_.conversation.Text();
        SetText("?CONVERSATION", shownConversation_);
    }
}

void OrvakUpdate() {
    UpdaterWindow window;
    // The window's answer is narrowed to eight bits to fit LastWindowResponse.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
}

} // namespace updater
