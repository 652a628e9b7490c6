/*
 * Builds the controls of the panels as plain Qt widgets, each with its object name, margins and
 * width set in one place. The field builders stack on one another: a read-only display or an
 * address field starts as an ordinary field and then gets its own width or behaviour. The row,
 * grid and form helpers return layouts without a parent, which the caller has to install in a
 * widget or another layout. finishPanels comes last, since it walks the finished widget tree and
 * adjusts what it finds there.
 */
#include "panels/PanelWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "panels/ControlValues.h"
#include "panels/PortAddressDisplay.h"

namespace zeph::panels {

namespace {

// Returns the pointer in its own type, so a builder can create, name and keep a control in one
// expression without a cast.
template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The width is measured once, in the font the field has at this call; a later font change does not
// resize it.
void setSampleWidth(QLineEdit* field, const QString& sample) {
    const int text = field->fontMetrics().horizontalAdvance(sample);
    field->setFixedWidth(text + 14);  // frame and text margins
}

}  // namespace

QString twinName(const QString& base, PanelCopy copy) {
    return copy == PanelCopy::Voxir ? base + QStringLiteral("Voxir") : base;
}

// Zero or a negative count sets no width, which leaves the field to its layout.
void setCharWidth(QLineEdit* field, int chars) {
    if (chars > 0) setSampleWidth(field, QString(chars, QLatin1Char('0')));
}

void setAddressWidth(QLineEdit* field) { setSampleWidth(field, QStringLiteral("000.000.000.000")); }

// makeField runs with its default of 0 characters, so the address sample alone fixes the width.
QLineEdit* makeAddressField(QWidget* parent, const QString& name) {
    auto* field = makeField(parent, name);
    setAddressWidth(field);
    return field;
}

QLineEdit* makeField(QWidget* parent, const QString& name, int chars) {
    auto* field = named(new QLineEdit(parent), name);
    setCharWidth(field, chars);
    return field;
}

// Click focus still lets the user select and copy the value.
QLineEdit* makeDisplay(QWidget* parent, const QString& name, int chars) {
    auto* field = makeField(parent, name, chars);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);  // Tab walks the editable controls only
    setBackground(field, field->palette().color(QPalette::Window));
    return field;
}

QLineEdit* makeLabelField(QWidget* parent, const QString& name, const QString& text) {
    auto* field = named(new QLineEdit(text, parent), name);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFocusPolicy(Qt::NoFocus);
    setBackground(field, Qt::transparent);
    // Wide enough for the longer of the texts the behaviour puts there.
    const int width = field->fontMetrics().horizontalAdvance(QStringLiteral("Discovery Period:"));
    // The width comes from the sample text, not from the text passed in, so replacing the text
    // later does not shift the layout.
    field->setFixedWidth(width + 8);
    return field;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = named(new QLabel(text, parent), name);
    // Plain text keeps Qt from reading markup into a label that happens to contain tags.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text) {
    return named(new QCheckBox(text, parent), name);
}

QButtonGroup* makeGroup(QWidget* parent, const QString& name) {
    auto* group = named(new QButtonGroup(parent), name);
    group->setExclusive(true);
    return group;
}

// The explicit group keeps sets of radios under one parent independent of each other. It must
// exist already, and it does not own the button; the parent does.
QRadioButton* makeRadio(QWidget* parent, const QString& name, const QString& text,
                        QButtonGroup* group) {
    auto* radio = named(new QRadioButton(text, parent), name);
    group->addButton(radio);
    return radio;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = named(new QPushButton(text, parent), name);
    // In a dialog, an auto-default button could be pressed by Enter typed in a field.
    button->setAutoDefault(false);
    return button;
}

QComboBox* makeCombo(QWidget* parent, const QString& name) {
    auto* combo = named(new QComboBox(parent), name);
    // The width follows the minimum length of 6 characters, not the longest item, so a long entry
    // cannot widen the panel.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    return combo;
}

QSlider* makeSlider(QWidget* parent, const QString& name, int minimum, int maximum) {
    auto* slider = named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(minimum, maximum);
    slider->setMinimumWidth(44);
    return slider;
}

QGroupBox* makeBox(QWidget* parent, const QString& name, const QString& title) {
    return named(new QGroupBox(title, parent), name);
}

QHBoxLayout* portAddressRow(QWidget* parent, PortAddressDisplay& display, const QString& netName,
                            const QString& subNetName, const QString& uniName) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // Each field member is a reference to a pointer in the caller's display struct, so the loop
    // below fills that struct directly.
    const struct {
        QLineEdit*& field;
        const QString& name;
        const char* caption;
        const char* whole;  // the caption's full name, as its tooltip
        int chars;
    } parts[] = {{display.net, netName, "Net", "Net", 2},
                 {display.subNet, subNetName, "Sub", "Sub-Net", 1},
                 {display.uni, uniName, "Uni", "Universe within the sub-net", 1}};
    for (const auto& part : parts) {
        auto* field = part.field = makeDisplay(parent, part.name, part.chars);
        field->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(QObject::tr(part.caption), parent);
        caption->setBuddy(field);
        caption->setToolTip(QObject::tr(part.whole));
        field->setToolTip(QObject::tr(part.whole));
        row->addWidget(caption);
        row->addWidget(field);
    }
    row->addStretch();
    return row;
}

QHBoxLayout* sliderRow(QSlider* slider, QLineEdit* value) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // The stretch of 1 gives spare width to the slider, while the value field stays beside it.
    row->addWidget(slider, 1);
    row->addWidget(value);
    return row;
}

// Radios fill the grid from left to right, so columns must be above zero. With 3 columns, the
// radio at index 4 lands in row 1, column 1. The empty column after the last one takes the spare
// width and keeps the radios together on the left.
QGridLayout* radioGrid(const QList<QRadioButton*>& radios, int columns) {
    auto* grid = new QGridLayout;
    for (int i = 0; i < radios.size(); ++i) grid->addWidget(radios[i], i / columns, i % columns);
    grid->setColumnStretch(columns, 1);
    return grid;
}

QFormLayout* makeForm() {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(3);
    return form;
}

namespace {

// Searches depth first in layout order. Spacers hold neither a widget nor a layout and are passed
// over; a layout without widgets gives null.
QWidget* firstWidget(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget()) return item->widget();
        if (item->layout()) {
            if (QWidget* widget = firstWidget(item->layout())) return widget;
        }
    }
    return nullptr;
}

}  // namespace

// Call this once the layouts are installed: the search covers only descendants of root, not root
// itself. A second call changes nothing more on the same tree.
void finishPanels(QWidget* root) {
    for (QGroupBox* box : root->findChildren<QGroupBox*>()) {
        if (QLayout* layout = box->layout()) {
            layout->setContentsMargins(6, 4, 6, 6);
            // On a form this sets both spacings, replacing those from makeForm; layouts nested
            // inside keep their own.
            layout->setSpacing(3);
        }
    }
    for (QFormLayout* form : root->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
            auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            // Only a label still without a buddy, whose field is a layout, needs help here;
            // QFormLayout pairs a text label with a single field widget by itself.
            if (!label || label->buddy() || !fieldItem || !fieldItem->layout()) continue;
            label->setBuddy(firstWidget(fieldItem->layout()));
        }
    }
}

}  // namespace zeph::panels
