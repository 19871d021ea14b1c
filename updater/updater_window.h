#pragma once

#include "core/zoom/control_zoom_class.h"
#include "platform/net/net_ftp_client.h"
#include "platform/ui/long_work.h"
#include "platform/ui/window_controller.h"
#include "updater/update_walk.h"
#include "updater/updater_run.h"

#include <string>

namespace updater {

class UpdaterWindow;

// The control connection: its packets and commands go to the log field, its completions drive the walk,
// its errors end the run.
class UpdaterFtpControl : public platform::net::NetFTPClientControl {
public:
    explicit UpdaterFtpControl(UpdaterWindow& window) : window_(window) {}
    void Process(const platform::net::Packet& packet) override;
    void Send(const platform::net::Packet& packet) override;
    void ErrorTrap(const std::string& errorText, const std::string& functionName) override;
    void Done(const std::string& command) override;

private:
    UpdaterWindow& window_;
};

// The data connection: its opening and close go to the log field.
class UpdaterFtpData : public platform::net::NetFTPClientData {
public:
    explicit UpdaterFtpData(UpdaterWindow& window) : window_(window) {}
    void Process(const platform::net::Packet& packet) override;
    void ConnectionClosed() override;

private:
    UpdaterWindow& window_;
};

// The updater window: it connects when it opens, walks "/_Prg" and "/_Public", installs, and closes by
// itself unless its log field is shown in debug mode or after an error.
class UpdaterWindow : public platform::ui::WindowController {
public:
    UpdaterWindow();
    ~UpdaterWindow() override;

    int Setup() override;
    int Shutdown() override;
    int OnAccepted(const platform::ui::Event& event) override;
    int OnEvent(const platform::ui::Event& event) override;
    int OnWindowEvent(const platform::ui::Event& event) override;

    const UpdaterRun& Run() const { return run_; }

private:
    friend class UpdaterFtpControl;
    friend class UpdaterFtpData;

    void FillTransferSettings();
    void WireClient();
    void ConnectToServer();
    void OnCompleted(const std::string& command);
    void EndWithError(const std::string& errorText, const std::string& operation);
    void EndOfDebugRun();
    void ToggleDetails();
    void ShowConversation();

    UpdaterRun run_;
    // What the client has to deliver waits for the window's next event; this posts one. It outlives the
    // client, whose worker calls it.
    platform::ui::UiWake wake_{[this] { Post(platform::ui::EventKind::None); }};
    UpdaterFtpControl control_{*this};
    UpdaterFtpData data_{*this};
    UpdateWalk walk_{run_, *this, control_};
    ControlZoomClass zoom_;
    bool filesOpened_ = false;
    std::string shownConversation_;
};

// The updater as the operations popup opens it: runs the window modally and keeps its response.
void OrvakUpdate();

} // namespace updater
