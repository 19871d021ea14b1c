#include "platform/ui/control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/ui/browse_list.h"
#include "platform/ui/colour.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/icons.h"

namespace platform::ui {
namespace {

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
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Entry: {
        auto* entry = new QLineEdit(text, parent);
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

} // namespace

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
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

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
    widget->setGeometry(rect);
    if (auto* list = qobject_cast<BrowseList*>(widget)) {
        list->SetColumns({spec.text}, {rect.width()});
    }
    return widget;
}

} // namespace platform::ui
