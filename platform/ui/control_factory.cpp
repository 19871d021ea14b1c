/*
 * Builds the Qt widget for one layout row. NewWidget picks the widget class by ControlKind.
 * CreateControl then gives it its use name, font, colours, tip and place in dialog units, where a
 * standard size takes the widget's size hint and a prompt is widened or heightened to fit its
 * text. A list then gets one column as wide as its final place. Multi-line text fields with a size
 * get LimitText, whose two document signals share one Change record.
 */
#include "platform/ui/control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "platform/ui/browse_list.h"
#include "platform/ui/colour.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/icons.h"

namespace platform::ui {
namespace {

// A multi-line field holds at most its size, as an entry does: what is typed or pasted past it is dropped
// where it went in, so nothing is cut silently later when the record is saved.
void LimitText(QPlainTextEdit& field, int most) {
    // Shared through a shared_ptr by both lambdas, so contentsChange can record where an insertion
    // ended and contentsChanged can read it afterwards.
    struct Change {
        int end = 0; // where the last insertion ended
    };
    auto change = std::make_shared<Change>();
    QTextDocument* text = field.document();
    QObject::connect(text, &QTextDocument::contentsChange, &field,
                     [change](int position, int, int added) { change->end = position + added; });
    QObject::connect(text, &QTextDocument::contentsChanged, &field, [&field, change, most] {
        QTextDocument* document = field.document();
        // characterCount includes the document's closing paragraph separator, hence the minus one:
        // with most 5 and seven characters of text, excess is 2.
        const int excess = document->characterCount() - 1 - most;
        if (excess <= 0) {
            return;
        }
        // The clamp keeps end - excess from going below 0 and end from going past the text.
        // Pasting "abc" at 4 into "wxyz" with most 5 gives end 7 and excess 2, so positions 5 to 7
        // go and "wxyza" stays.
        const int end = std::clamp(change->end, excess, document->characterCount() - 1);
        QTextCursor cut(document);
        cut.setPosition(end - excess);
        cut.setPosition(end, QTextCursor::KeepAnchor);
        // The removal raises both signals again, but the text then holds at most `most`
        // characters, so the nested call returns at once.
        cut.removeSelectedText();
    });
}

// Prompt and any kind not listed become a QLabel with the row's text. A combo box takes no text
// here.
QWidget* NewWidget(const ControlSpec& spec, QWidget* parent) {
    const QString text = QString::fromStdString(spec.text);
    switch (spec.kind) {
    case ControlKind::Panel:
        return new GradientPanel(parent);
    case ControlKind::List: {
        auto* list = new BrowseList(parent);
        list->useName = spec.useName;
        return list;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setIcon(IconByName(spec.icon));
        // Otherwise a focused QPushButton in a dialog becomes its default button and Enter would
        // press it.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Entry: {
        auto* entry = new QLineEdit(text, parent);
        // A maxChars of 0 or below means no limit.
        if (spec.maxChars > 0) {
            entry->setMaxLength(spec.maxChars);
        }
        entry->setReadOnly(spec.readOnly);
        if (spec.masked) {
            entry->setEchoMode(QLineEdit::Password);
        }
        return entry;
    }
    case ControlKind::Text: {
        auto* field = new QPlainTextEdit(text, parent);
        field->setReadOnly(spec.readOnly);
        // QPlainTextEdit has no length limit of its own, so LimitText keeps it.
        if (spec.maxChars > 0) {
            LimitText(*field, spec.maxChars);
        }
        return field;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    case ControlKind::Check:
        return new QCheckBox(text, parent);
    case ControlKind::Combo:
        return new QComboBox(parent);
    case ControlKind::Prompt:
        break;
    }
    return new QLabel(text, parent);
}

// A prompt is never cut: one too long for its place wraps at its blanks within the place's width, and the
// place grows to its longest word and to the lines the wrap needs.
void FitPrompt(QLabel& label, QRect& rect) {
    // An empty prompt, or one whose one-line advance fits the width, keeps its place unchanged.
    const QString text = label.text();
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(label.font());
    if (metrics.horizontalAdvance(text) <= rect.width()) {
        return;
    }
    label.setWordWrap(true);
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With a place 100 pixels wide, a 150-pixel text whose longest word is 120 pixels gets a
        // width of 121.
        widest = std::max(widest, metrics.horizontalAdvance(word) + 1);
    }
    rect.setWidth(std::max(rect.width(), widest));
    // Word wrap is set first, so heightForWidth gives the height of the wrapped lines.
    rect.setHeight(std::max(rect.height(), label.heightForWidth(rect.width())));
}

} // namespace

// An empty face, or a size or weight of 0 or below, keeps the base font's value. The weight is
// cast straight to QFont::Weight with no mapping.
QFont FontOf(const FontSpec& spec, const QFont& base) {
    QFont font = base;
    if (!spec.face.empty()) {
        font.setFamily(QString::fromStdString(spec.face));
    }
    if (spec.size > 0) {
        font.setPointSize(spec.size);
    }
    if (spec.weight > 0) {
        font.setWeight(QFont::Weight(spec.weight));
    }
    return font;
}

// When ColourFromBgr gives an invalid colour, the roles of that colour keep the palette's values.
// Text sets the label, button and entry text roles.
void ApplyColours(QWidget& widget, int32_t text, int32_t background) {
    QPalette palette = widget.palette();
    if (const QColor colour = ColourFromBgr(text); colour.isValid()) {
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
    }
    if (const QColor colour = ColourFromBgr(background); colour.isValid()) {
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Base, colour);
        // Without auto-fill, a plain widget would not paint the Window colour behind itself.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

// The font is set before sizeHint is read, so a standard size matches the final font. FitPrompt
// runs after the standard sizes have been applied, and the list columns come after setGeometry, so
// both see the final rect. The parent must not be null, since its font is read.
QWidget* CreateControl(const ControlSpec& spec, QWidget* parent, const DialogUnits& units) {
    QWidget* widget = NewWidget(spec, parent);
    widget->setObjectName(QString::fromStdString(spec.useName));
    widget->setFont(FontOf(spec.font, parent->font()));
    ApplyColours(*widget, spec.font.colour, spec.background);
    if (!spec.tip.empty()) {
        widget->setToolTip(QString::fromStdString(spec.tip));
    }
    QRect rect = units.Rect(spec.x, spec.y, spec.width, spec.height);
    const QSize hint = widget->sizeHint();
    if (spec.width == kStandardSize) {
        rect.setWidth(hint.width());
    }
    if (spec.height == kStandardSize) {
        rect.setHeight(hint.height());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        FitPrompt(*label, rect);
    }
    widget->setGeometry(rect);
    if (auto* list = qobject_cast<BrowseList*>(widget)) {
        // One column, titled with the row's text and spanning the whole list.
        list->SetColumns({spec.text}, {rect.width()});
    }
    return widget;
}

} // namespace platform::ui
