/*
 * Edits, shows or deletes one parameter record in a form. The request comes from NextWindowRequest
 * and the answer goes to LastWindowResponse. Single-line entries are bound to the record, except
 * the two dates, which are bound to startText_ and endText_. Refresh writes those texts from the
 * record's day numbers and SyncRecord parses them back, and the same two methods copy the
 * multi-line fields by hand. OK checks that both dates read in the regional form before RecordForm
 * completes the record; the calendar buttons sync, pick and refresh. Placement and the two text
 * zooms are restored in Setup and stored in Shutdown.
 */
#include "console/parameters/update_parametreler_window.h"

#include "console/parameters/short_date.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/zoom/zoom_steps.h"
#include "platform/clock/clock.h"
#include "platform/messages/presenter.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/keys.h"
#include "platform/ui/window_placement.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <algorithm>
#include <array>

namespace {

using platform::ui::ControlKind;
using platform::ui::kStandardSize;

constexpr const char* kSection = "UpdateParametreler";
constexpr const char* kDescriptionZoomKey = "sz::PRM:Aciklama_Zoom";
constexpr const char* kValueZoomKey = "sz::PRM:Deger_Zoom";
// Ctrl+H brings the values held in ParameterHistory back into the form.
constexpr int kHistoryKey = platform::ui::KeyCode(Qt::Key_H, platform::ui::kCtrl);
// The longest description and value kept in the record; longer typed text is cut in SyncRecord.
constexpr int kDescriptionChars = 500;
constexpr int kValueChars = 5000;
constexpr int kDateChars = 10; // the designed picture; FitDateEntries widens it to the regional form

// The seven fields of the record, each with its control.
constexpr std::array<std::pair<const char*, const char*>, 7> kFields = {{
    {"?PRM:PARAMETRE", "PARAMETRE"},
    {"?PRM:BASLANGIC", "BASLANGIC"},
    {"?PRM:BITIS", "BITIS"},
    {"?PRM:COMPUTERNAME", "COMPUTERNAME"},
    {"?PRM:USERNAME", "USERNAME"},
    {"?PRM:ACIKLAMA", "ACIKLAMA"},
    {"?PRM:DEGER", "DEGER"},
}};

platform::ui::WindowSpec FormLayout() {
    platform::ui::WindowSpec spec;
    spec.width = 354;
    spec.height = 144;
    spec.font = {"Microsoft Sans Serif", 9, 400, 0x000000};
    spec.controls = {
        {"?PRM:PARAMETRE:PROMPT", ControlKind::Prompt, 6, 2, kStandardSize, kStandardSize, "Parametre:"},
        platform::ui::ControlSpec{"?PRM:PARAMETRE", ControlKind::Entry, 66, 2, 136, 10}.WithPicture(50),
        {"?PRM:BASLANGIC:PROMPT", ControlKind::Prompt, 6, 16, kStandardSize, kStandardSize, "Geçerlilik Tarihi:"},
        platform::ui::ControlSpec{"?PRM:BASLANGIC", ControlKind::Entry, 66, 17, 45, 10}.WithPicture(kDateChars),
        platform::ui::ControlSpec{"?PRM:BITIS", ControlKind::Entry, 141, 17, 45, 10}.WithPicture(kDateChars),
        {"?PRM:COMPUTERNAME:PROMPT", ControlKind::Prompt, 6, 36, kStandardSize, kStandardSize, "Bilgisayar Adı:"},
        platform::ui::ControlSpec{"?PRM:COMPUTERNAME", ControlKind::Entry, 66, 36, 244, 10}.WithPicture(60),
        {"?PRM:USERNAME:PROMPT", ControlKind::Prompt, 6, 50, kStandardSize, kStandardSize, "Kullanıcı Adı:"},
        platform::ui::ControlSpec{"?PRM:USERNAME", ControlKind::Entry, 66, 50, 244, 10}.WithPicture(60),
        {"?PRM:ACIKLAMA:PROMPT", ControlKind::Prompt, 6, 68, kStandardSize, kStandardSize, "Açıklama:"},
        platform::ui::ControlSpec{"?PRM:ACIKLAMA", ControlKind::Text, 66, 68, 282, 17}.WithPicture(kDescriptionChars),
        {"?PRM:DEGER:PROMPT", ControlKind::Prompt, 6, 91, kStandardSize, kStandardSize, "Değer:"},
        platform::ui::ControlSpec{"?PRM:DEGER", ControlKind::Text, 66, 91, 282, 29}.WithPicture(kValueChars),
        {"?OK", ControlKind::Button, 233, 126, 49, 14, "&Tamam", "Değişiklikleri kaydet ve ekranı kapat"},
        {"?CANCEL", ControlKind::Button, 300, 126, 49, 14, "&Vazgeç", "İşlemi iptal et"},
        {"?CALENDAR", ControlKind::Button, 115, 16, 12, 12, "..."},
        {"?CALENDAR:2", ControlKind::Button, 191, 16, 12, 12, "..."},
    };
    return spec;
}

bool Is(const platform::ui::Event& event, std::string_view control) {
    return platform::text::EqualNoCase(event.control, control);
}

// A multi-line field gives its line breaks back as LF: a stored value that differs only by its CR LF
// pairs is the value the user left alone.
void TakeText(std::string& stored, const std::string& typed, std::size_t most) {
    // CR LF pairs in the stored copy are turned into single LF before comparing: the CR at each
    // found position is deleted and the search resumes there, so a\r\nb becomes a\nb.
    std::string plain = stored;
    for (std::size_t at = plain.find("\r\n"); at != std::string::npos; at = plain.find("\r\n", at)) {
        plain.erase(at, 1);
    }
    if (plain != typed) {
        // Only a real change is written, cut to the field's length; an untouched value keeps its
        // CR LF pairs.
        stored = platform::text::CutChars(typed, most);
    }
}

} // namespace

platform::ui::HistoryCopy& ParameterHistory() {
    // One history per thread, created empty on first use.
    thread_local platform::ui::HistoryCopy history;
    return history;
}

void UpdateParametreler() {
    ParameterHistory(); // cleared the first time on this thread
    UpdateParametrelerWindow window;
    // The form's Execute already answers cancelled for a view request.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
}

namespace {

// The two date entries take their natural width: the longest date of the regional form, typed or picked,
// fits whole. Where that is wider than the designed place, the controls to their right on the line move
// along with the growth.
void FitDateEntries(platform::ui::WindowController& window) {
    const std::vector<std::string> samples = ShortDateSamples();
    const char* const line[] = {"?PRM:BASLANGIC", "?CALENDAR", "?PRM:BITIS", "?CALENDAR:2"};
    // Pixels added so far. Every later control on the line moves right by this amount before it is
    // measured itself.
    int shift = 0;
    for (const char* control : line) {
        QWidget* widget = window.Control(control);
        if (widget == nullptr) {
            continue;
        }
        widget->move(widget->x() + shift, widget->y());
        auto* entry = qobject_cast<QLineEdit*>(widget);
        // The calendar buttons are only moved, never resized.
        if (entry == nullptr) {
            continue;
        }
        // The designed picture of 10 characters is the least length allowed.
        int chars = 10;
        int pixels = 0;
        for (const std::string& sample : samples) {
            const QString text = QString::fromStdString(sample);
            chars = std::max(chars, int(text.size()));
            pixels = std::max(pixels, entry->fontMetrics().horizontalAdvance(text));
        }
        // The longest sample, counted in characters, becomes the entry's maximum length.
        entry->setMaxLength(chars);
        const QMargins margins = entry->textMargins();
        const int frame = entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, entry);
        // Qt's line edit keeps two pixels of room on each side of its text, and one for the cursor.
        const int needed = pixels + margins.left() + margins.right() + 2 * frame + 2 * 2 + 1;
        // Entries only grow: one already wide enough keeps its width and adds nothing to the
        // shift. For example, 70 pixels of text with no margins and a frame of 2 need 70+4+4+1 =
        // 79 pixels. A 60-pixel entry then grows by 19, and the following button and entry move 19
        // pixels right.
        if (needed > entry->width()) {
            shift += needed - entry->width();
            entry->resize(needed, entry->height());
        }
    }
}

} // namespace

UpdateParametrelerWindow::UpdateParametrelerWindow() : WindowController(FormLayout()) {
    // Runs in the constructor, before Setup, so the resizer and the saved placement later start
    // from the widened controls.
    FitDateEntries(*this);
    for (const char* text : {"?PRM:ACIKLAMA", "?PRM:DEGER"}) {
        // Tab moves on to the next control, as everywhere else in the window; a tab in a value stays as typed.
        ControlAs<QPlainTextEdit>(text)->setTabChangesFocus(true);
    }
}

UpdateParametrelerWindow::~UpdateParametrelerWindow() = default;

int UpdateParametrelerWindow::Execute() {
    // In view mode, cancelled replaces whatever the window returned.
    const int response = WindowController::Execute();
    return request_ == platform::ui::kRequestView ? platform::ui::kResponseCancelled : response;
}

int UpdateParametrelerWindow::Setup() {
    platform::store::GlobalErrorManager().PushProcedureName("UpdateParametreler");
    // The request is read before the base Setup. NextWindowRequest and LastWindowResponse are
    // cleared only once Setup goes on.
    request_ = NextWindowRequest;
    if (const int level = WindowController::Setup(); level != platform::ui::kLevelGoOn) {
        return level;
    }
    AttachToolbar(&toolbar_);
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    // RecordForm gets the request and runs it on the record behind Access_Parametreler.
    form_.Init(*this, *Access_Parametreler, request_);
    form_.SetFirstField("?PRM:PARAMETRE");
    // Each of the seven controls is linked to its field name for Ctrl+H.
    form_.RegisterHistory(ParameterHistory(), kHistoryKey);
    for (const auto& [control, field] : kFields) {
        form_.RegisterHistoryField(control, field);
    }
    AttachButtonAction("?CANCEL", platform::ui::kResponseCancelled);
    // filesOpened_ lets Shutdown close the files only when they were opened.
    Relate_Parametreler->OpenFiles(0);
    filesOpened_ = true;
    if (request_ == platform::ui::kRequestView) {
        // View mode passes no action for the first three slots, where other requests close the
        // window; the fourth slot, a quiet cancel, is the same in both modes.
        form_.SetActions(platform::ui::kFormActionNone, platform::ui::kFormActionNone, platform::ui::kFormActionNone,
                         platform::ui::kFormCancelQuietly);
    } else {
        form_.SetActions(platform::ui::kFormActionClose, platform::ui::kFormActionClose, platform::ui::kFormActionClose,
                         platform::ui::kFormCancelQuietly);
    }
    BindRecord();
    if (form_.PrepareRecord() != platform::ui::kLevelGoOn) {
        return platform::ui::kLevelHandled; // a delete: asked and done, the window never shows
    }
    ShowWindow();
    descriptionZoom_.Init(*this, "?PRM:ACIKLAMA");
    RestoreZoomSteps(descriptionZoom_, kSection, kDescriptionZoomKey);
    valueZoom_.Init(*this, "?PRM:DEGER");
    RestoreZoomSteps(valueZoom_, kSection, kValueZoomKey);
    if (request_ == platform::ui::kRequestView) {
        // In view mode every field becomes read-only and both calendar buttons are disabled.
        MakeReadOnly();
    }
    resizer_.Init(*this);
    platform::ui::LoadWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    resizer_.Resize();
    RegisterAlertKeys();
    // Writes the record into the controls, with the dates as regional text.
    Refresh(false);
    Select("?PRM:PARAMETRE");
    return platform::ui::kLevelGoOn;
}

void UpdateParametrelerWindow::BindRecord() {
    Parametreler& record = ParametrelerRecord();
    Bind("?PRM:PARAMETRE", &record.PARAMETRE);
    // The dates bind to text, not to the record's day numbers; SyncRecord and Refresh convert
    // between the two. Description and value are not bound here: they are multi-line controls
    // handled through SetText and Text.
    Bind("?PRM:BASLANGIC", &startText_);
    Bind("?PRM:BITIS", &endText_);
    Bind("?PRM:COMPUTERNAME", &record.COMPUTERNAME);
    Bind("?PRM:USERNAME", &record.USERNAME);
}

void UpdateParametrelerWindow::MakeReadOnly() {
    for (const auto& [control, field] : kFields) {
        // Line entries and multi-line texts are each made read-only through their own type; a
        // control of neither type is left as it is.
        if (auto* entry = ControlAs<QLineEdit>(control)) {
            entry->setReadOnly(true);
        } else if (auto* text = ControlAs<QPlainTextEdit>(control)) {
            text->setReadOnly(true);
        }
    }
    Disable("?CALENDAR");
    Disable("?CALENDAR:2");
}

void UpdateParametrelerWindow::SyncRecord() {
    // The base copies the bound entries first, so startText_ and endText_ hold what was typed by
    // the time they are parsed.
    WindowController::SyncRecord();
    Parametreler& record = ParametrelerRecord();
    // A date that is no date of the regional form leaves the record's date as it was; OK refuses it.
    if (const auto day = ShortDateDay(startText_)) {
        // A blank entry parses as 0 and clears the date.
        record.BASLANGIC = *day;
    }
    if (const auto day = ShortDateDay(endText_)) {
        record.BITIS = *day;
    }
    // Description and value are read from their controls and cut to 500 and 5000 characters.
    TakeText(record.ACIKLAMA, Text("?PRM:ACIKLAMA"), std::size_t(kDescriptionChars));
    TakeText(record.DEGER, Text("?PRM:DEGER"), std::size_t(kValueChars));
}

void UpdateParametrelerWindow::Refresh(bool force) {
    const Parametreler& record = ParametrelerRecord();
    // Day numbers become regional text here, with 0 shown blank, before the base Refresh shows
    // them.
    startText_ = ShortDateText(record.BASLANGIC);
    endText_ = ShortDateText(record.BITIS);
    SetText("?PRM:ACIKLAMA", record.ACIKLAMA);
    SetText("?PRM:DEGER", record.DEGER);
    WindowController::Refresh(force);
}

// A date the regional form cannot read is not stored as some other day: the user is told and types it again.
bool UpdateParametrelerWindow::DatesReadable() {
    // Blank dates pass, because they read as day 0.
    for (const char* control : {"?PRM:BASLANGIC", "?PRM:BITIS"}) {
        const std::string typed = Text(control);
        if (!ShortDateDay(typed)) {
            // The message shows today's date, written in the regional form, as the example to
            // follow.
            platform::messages::Show("Tarih okunamadı: " + typed + "|Tarihi " +
                                         ShortDateText(platform::clock::Today()) + " biçiminde yazınız.",
                                     "Tarih Hatası", platform::messages::MessageIcon::Exclamation);
            // Focus goes to the first unreadable entry, and the form stays open.
            Select(control);
            return false;
        }
    }
    return true;
}

void UpdateParametrelerWindow::AskDate(platform::ui::CalendarPicker& picker, const char* title, std::int32_t& date) {
    // Synced first, so the other fields' typed values survive the Refresh below and the picker
    // opens on the date as typed.
    SyncRecord();
    picker.SELECTONCLOSE = 1;
    picker.Ask(title, date);
    // Only a RESPONSE of 1 takes the picked date; otherwise the record keeps the date it had.
    if (picker.RESPONSE == 1) {
        date = picker.SELECTEDDATE;
    }
    // The forced refresh shows the resulting date in the entry again as regional text.
    Refresh(true);
}

int UpdateParametrelerWindow::OnAccepted(const platform::ui::Event& event) {
    // The base handling always runs first, and its level is what this method returns.
    const int level = WindowController::OnAccepted(event);
    Parametreler& record = ParametrelerRecord();
    if (Is(event, "?OK")) {
        if (request_ == platform::ui::kRequestView) {
            // In view mode, OK only syncs and closes; RecordForm is not completed.
            SyncRecord();
            PostClose();
        } else if (DatesReadable()) {
            // Unreadable dates stop OK before RecordForm stores anything.
            form_.Complete();
        }
    } else if (Is(event, "?CALENDAR")) {
        AskDate(startPicker_, "Başlangıç Tarihi", record.BASLANGIC);
    } else if (Is(event, "?CALENDAR:2")) {
        AskDate(endPicker_, "Bitiş Tarihi", record.BITIS);
    } else if (ControlAs<QLineEdit>(event.control) != nullptr) {
        PressButton("?OK"); // Enter in an entry: OK is the window's default button
    }
    return level;
}

int UpdateParametrelerWindow::EventLoop() {
    if (request_ == platform::ui::kRequestView) {
        // The caption follows the request; any other request leaves title_ empty.
        title_ = "Parametre İzleniyor";
    } else if (request_ == platform::ui::kRequestInsert) {
        title_ = "Parametre Ekleniyor";
    } else if (request_ == platform::ui::kRequestChange) {
        title_ = "Parametre Değiştiriliyor";
    }
    SetCaption(title_);
    return WindowController::EventLoop();
}

int UpdateParametrelerWindow::Shutdown() {
    // The placement is stored while the window is still shown, as in the list window.
    if (Opened()) {
        platform::ui::StoreWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    }
    const int level = WindowController::Shutdown();
    // A refused close releases nothing.
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    // RecordForm is killed whether or not the files were opened.
    form_.Kill();
    if (filesOpened_) {
        Relate_Parametreler->CloseFiles(0);
        filesOpened_ = false;
    }
    // Zoom steps are stored under the same keys Setup restored them from.
    StoreZoomSteps(descriptionZoom_, kSection, kDescriptionZoomKey);
    StoreZoomSteps(valueZoom_, kSection, kValueZoomKey);
    platform::store::GlobalErrorManager().PushProcedureName({});
    return level;
}
