#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/colour.h"

namespace platform::ui {

enum class ControlKind {
    Panel, // a filled background, optionally a gradient (SetPanelColours)
    List,  // a list of rows with columns and row styles (BrowseList)
    Button,
    Entry,    // a one-line entry field
    Text,     // a multi-line text field
    Prompt,   // a static text
    Progress, // a progress bar, range 0 to 100
    Check,
    Combo, // a drop-down list
};

// A font as the layouts give it; an empty face or a size of 0 keeps the window's.
struct FontSpec {
    std::string face;
    int size = 0;   // points
    int weight = 0; // 100..900, 400 regular, 700 bold; 0 keeps the window's
    int32_t colour = kNoColour;
};

// Entries of 0 for width or height take the control kind's standard size.
inline constexpr int kStandardSize = 0;

// One row of a window's layout table. Positions and sizes are dialog units of the window's font. A table
// reads {"?BUTTON:OK", ControlKind::Button, 222, 305, 51, 14, "&Tamam", "tip"}, with the With... calls for
// the rarer attributes.
struct ControlSpec {
    ControlSpec() = default;
    ControlSpec(std::string useName_, ControlKind kind_, int x_, int y_, int width_, int height_,
                std::string text_ = {}, std::string tip_ = {})
        : useName(std::move(useName_)), kind(kind_), x(x_), y(y_), width(width_), height(height_),
          text(std::move(text_)), tip(std::move(tip_)) {}
    ControlSpec& WithFont(FontSpec value) { return font = std::move(value), *this; }
    ControlSpec& WithBackground(int32_t bgr) { return background = bgr, *this; }
    ControlSpec& WithPicture(int chars) { return maxChars = chars, *this; }
    ControlSpec& WithIcon(std::string name) { return icon = std::move(name), *this; }
    ControlSpec& ReadOnly() { return readOnly = true, *this; }
    ControlSpec& Masked() { return masked = true, *this; }

    std::string useName; // "?BUTTON:OK"
    ControlKind kind = ControlKind::Prompt;
    int x = 0;
    int y = 0;
    int width = kStandardSize;
    int height = kStandardSize;
    std::string text; // caption, header of a list's first column, or an entry's initial text
    std::string tip;  // tool tip
    FontSpec font;    // the control's own font, if any
    int32_t background = kNoColour;
    int maxChars = 0;      // the characters an entry or a text field holds; 0 = no limit
    bool readOnly = false; // an entry the user cannot type into
    bool masked = false;   // an entry that shows what is typed as dots (a password)
    std::string icon;      // "REFRESH", "TICK", "GLOBE" or "PROGRAM": an icon drawn by the layer (icons.h)
};

// A status-bar zone: a width in dialog units, or kVariableWidth to take what the others leave.
inline constexpr int kVariableWidth = -1;

struct WindowSpec {
    std::string caption;
    int width = 0; // dialog units; also the minimum size of a resizable window
    int height = 0;
    FontSpec font;
    bool resizable = true;
    std::string icon;             // the window's icon by name (icons.h); empty: the program's icon
    std::vector<int> statusZones; // empty = no status bar
    std::vector<ControlSpec> controls;
};

} // namespace platform::ui
