#pragma once

#include "platform/browse/toolbar_manager.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_resizer.h"

#include <cstdint>
#include <string>

// Asks for the day's access code before the parameter list opens: answers 1 when today's code was typed,
// 0 otherwise (cancelled, closed, or three wrong codes). Stores the window's response in LastWindowResponse.
std::uint8_t Guvenlik();

class GuvenlikWindow final : public platform::ui::WindowController {
public:
    GuvenlikWindow();
    ~GuvenlikWindow() override;

    int Setup() override;
    int Shutdown() override;
    int OnAccepted(const platform::ui::Event& event) override;

    bool Accepted() const { return accepted_ != 0; }
    int Attempts() const { return attempts_; }

private:
    bool CodeMatches(const std::string& typed) const;
    std::string sifre_; // LOC:SIFRE
    std::uint8_t attempts_ = 0;
    std::uint8_t accepted_ = 0;
    platform::ui::ToolbarManager toolbar_;
    platform::ui::DefaultStrategyResizer resizer_;
};
