/*
 * Builds the widgets for a pixel controller's settings and leaves pointers to them in public
 * members, through which they are filled and read. The panel constructor lays out the
 * controller-wide boxes and the universe filters, then creates the output views, whose main and
 * alternate mappings both come from mappingRows. No node data is held and no signal is connected
 * here. Pop-up items carry their stored code as the item's tag, and object names are formed from a
 * pattern and an output or filter number. Qt parents own the widgets, so the members are plain
 * pointers.
 */
#include "panels/PixelOutputPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "panels/PanelWidgets.h"

namespace zeph::panels {

namespace {

// Fills the %1 of an object-name pattern: "out%1View" with 3 gives "out3View".
QString numbered(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

// Modes read and written by position: each item's tag equals its position.
void addModes(QComboBox* combo, int count) {
    for (int i = 0; i < count; ++i) combo->addItem(QObject::tr("Mode %1").arg(i), i);
}

// The rows of one mapping of output `output` in `form`, whose outlets end in
// `suffix`: start universe and channel, group size, zig-zag and direction.
void mappingRows(QFormLayout* form, int output, const QString& suffix, QLineEdit*& startUniverse,
                 QLineEdit*& startChannel, QLineEdit*& groupSize, QLineEdit*& zigZag, QCheckBox*& direction) {
    // The form must already be installed on its box, because a layout has no parent widget before
    // that. The callers therefore call setLayout before they ask for rows.
    QWidget* box = form->parentWidget();
    // The number goes between base and suffix: "startUniverse", output 2 and "Alt" give
    // "startUniverse2Alt".
    const auto n = [&](const char* base) {
        return QString::fromLatin1(base) + QString::number(output) + suffix;
    };
    // "Start" left to the labels' tooltips (the fields' own tell a red
    // field's rule): four outputs sit side by side on a laptop.
    const auto row = [form, box](const QString& label, const QString& whole, QWidget* field) {
        auto* caption = new QLabel(label, box);
        caption->setToolTip(whole);
        form->addRow(caption, field);
    };
    // The pointer parameters are references to the view's members, so these assignments are what
    // initialises them.
    startUniverse = makeField(box, n("startUniverse"), 6);
    row(QObject::tr("Universe:"), QObject::tr("Start universe"), startUniverse);
    startChannel = makeField(box, n("startChannel"), 4);
    row(QObject::tr("Channel:"), QObject::tr("Start channel"), startChannel);
    groupSize = makeField(box, n("pixelGroupSize"), 4);
    form->addRow(QObject::tr("Group size:"), groupSize);
    zigZag = makeField(box, n("zigZag"), 4);
    form->addRow(QObject::tr("Zig-zag:"), zigZag);
    direction = makeCheck(box, n("direction"), QObject::tr("Reverse direction"));
    form->addRow(direction);
}

}  // namespace

// The colour orders; each item's tag is the code the controller stores.
void PixelOutputPanel::addColourOrders(QComboBox* combo) {
    // The position in this array is the stored code, RGB being 0 and BGR 5. Inserting or
    // reordering entries would change the meaning of codes already stored in controllers.
    const char* const orders[] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    int code = 0;
    for (const char* order : orders) combo->addItem(QString::fromLatin1(order), code++);
}

// Pixel types by the code the controller stores, titled with that code in
// decimal and hexadecimal. 67 and 69 are among them: a "VoXIR" stores 67
// where 69 is chosen.
void PixelOutputPanel::addPixelTypes(QComboBox* combo) {
    // Tags start at 65 while positions start at 0, so an item has to be found by its tag and not
    // by its index. The titles run from "65 (0x41)" to "72 (0x48)".
    for (int code = 65; code <= 72; ++code) {
        const QString hex = QString::number(code, 16).toUpper();
        combo->addItem(QObject::tr("%1 (0x%2)").arg(code).arg(hex), code);
    }
}


// Takes the one-based output number, which appears in the box title and in the object names. The
// member pointers have no initialisers in the class, so every one of them must be set in this
// constructor.
PixelOutputView::PixelOutputView(int output, QWidget* parent) : QWidget(parent) {
    const auto n = [output](const char* pattern) { return numbered(pattern, output); };
    setObjectName(n("out%1View"));

    auto* outputBox = new QGroupBox(tr("Output %1").arg(output), this);
    auto* form = makeForm();
    // Installed before the rows are added, since mappingRows takes the parent of its fields from
    // the form.
    outputBox->setLayout(form);
    pixelType = makeCombo(outputBox, n("pixelType%1"));
    PixelOutputPanel::addPixelTypes(pixelType);
    form->addRow(tr("Pixel type:"), pixelType);
    pixelCount = makeField(outputBox, n("pixelCount%1"), 5);
    form->addRow(tr("Pixel count:"), pixelCount);
    nullPixels = makeField(outputBox, n("nullPixels%1"), 3);
    form->addRow(tr("Null pixels:"), nullPixels);
    colorOrder = makeCombo(outputBox, n("colorOrder%1"));
    PixelOutputPanel::addColourOrders(colorOrder);
    form->addRow(tr("Colours:"), colorOrder);
    colorOrder->setToolTip(tr("Colour order"));
    // Room for "67 (0x43)" and "RGB", no more: four outputs side by side.
    for (QComboBox* combo : {pixelType, colorOrder}) combo->setMinimumContentsLength(5);
    mappingRows(form, output, QString(), startUniverse, startChannel, pixelGroupSize, zigZag, direction);

    altMappingBox = makeBox(this, n("altMapping%1Box"), tr("Alternate Mapping"));
    auto* alt = makeForm();
    altMappingBox->setLayout(alt);
    // The same rows a second time, bound to the Alt members. The suffix keeps their object names
    // distinct from those of the main mapping.
    mappingRows(alt, output, QStringLiteral("Alt"), startUniverseAlt, startChannelAlt, pixelGroupSizeAlt,
                zigZagAlt, directionAlt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outputBox);
    layout->addWidget(altMappingBox);
    // Takes the spare height, so that the boxes stay at the top when the view is taller than they
    // need.
    layout->addStretch();
}

// Creates the controller-wide part inside modeView and the outputs below it as direct children of
// the panel, so hiding modeView leaves the outputs visible.
PixelOutputPanel::PixelOutputPanel(QWidget* parent) : QWidget(parent) {
    auto* mode = modeView = new QWidget(this);
    mode->setObjectName(QStringLiteral("voxirModeTabView"));

    auto* controllerBox = new QGroupBox(tr("Pixel Controller"), mode);
    auto* controller = makeForm();
    controllerBox->setLayout(controller);
    outputRate = makeSlider(controllerBox, QStringLiteral("outputRate"), kByteMin, kByteMax);
    outputRateValue = makeDisplay(controllerBox, QStringLiteral("outputRateValue"), 6);
    controller->addRow(tr("Output rate:"), sliderRow(outputRate, outputRateValue));
    syncMode = makeCombo(controllerBox, QStringLiteral("syncMode"));
    addModes(syncMode, 4);
    syncModeLabel = makeLabel(controllerBox, QStringLiteral("syncModeLabel"), tr("Sync mode:"));
    // A row added with a ready-made label widget gets no buddy from the form layout, unlike one
    // added with a text. It is set by hand here, and UnappliedChanges finds a control's label
    // through it.
    syncModeLabel->setBuddy(syncMode);
    controller->addRow(syncModeLabel, syncMode);
    mappingMode = makeCombo(controllerBox, QStringLiteral("mappingMode"));
    addModes(mappingMode, 4);
    mappingModeLabel = makeLabel(controllerBox, QStringLiteral("mappingModeLabel"), tr("Mapping mode:"));
    mappingModeLabel->setBuddy(mappingMode);
    controller->addRow(mappingModeLabel, mappingMode);

    masterLevelBox = makeBox(mode, QStringLiteral("masterLevelBox"), tr("Master Levels"));
    auto* level = makeForm();
    masterLevelBox->setLayout(level);
    masterLevel = makeSlider(masterLevelBox, QStringLiteral("masterLevel"), kByteMin, kByteMax);
    masterLevelValue = makeDisplay(masterLevelBox, QStringLiteral("masterLevelValue"), 4);
    level->addRow(tr("Master level:"), sliderRow(masterLevel, masterLevelValue));
    altMasterLevel = makeSlider(masterLevelBox, QStringLiteral("altMasterLevel"), kByteMin, kByteMax);
    altMasterLevelValue = makeDisplay(masterLevelBox, QStringLiteral("altMasterLevelValue"), 4);
    level->addRow(tr("Alternate master level:"), sliderRow(altMasterLevel, altMasterLevelValue));
    altMappingPriority = makeField(masterLevelBox, QStringLiteral("altMappingPriority"), 4);
    level->addRow(tr("Alternate mapping priority:"), altMappingPriority);

    // Sixteen universe filters, each with the port address it stands for,
    // in groups of four under one heading.
    universeFilterBox = makeBox(mode, QStringLiteral("universeFilterBox"), tr("Universe Filters"));
    auto* filters = new QGridLayout(universeFilterBox);
    filters->setHorizontalSpacing(4);
    filters->setVerticalSpacing(4);
    constexpr int kGroups = 4;
    // Four rows per group. The filter count must divide evenly by the groups: with 18 filters this
    // would still be 4, and filters 17 and 18 would land in a fifth group that has no headings.
    constexpr int kRows = kUniverseFilters / kGroups;
    constexpr int kColumnsPerGroup = 6;  // number, universe, net, sub-net, universe, gap
    for (int group = 0; group < kGroups; ++group) {
        const int c = group * kColumnsPerGroup;
        // Short headings, as the ports' captions, with their full names as tooltips.
        const char* const headings[][2] = {
            {"Universe", "Universe"}, {"Net", "Net"}, {"Sub", "Sub-Net"}, {"Uni", "Universe within the sub-net"}};
        for (int h = 0; h < 4; ++h) {
            auto* heading = new QLabel(tr(headings[h][0]), universeFilterBox);
            heading->setToolTip(tr(headings[h][1]));
            // Row 0 holds the headings. They start one column into the group, because its first
            // column holds the filter number.
            filters->addWidget(heading, 0, c + 1 + h, Qt::AlignCenter);
        }
        // Widens the last column of the previous group, which is its gap: for group 1, c is 6 and
        // the gap is column 5.
        if (group > 0) filters->setColumnMinimumWidth(c - 1, 14);
    }
    // The references let the loop below store its displays straight into the member arrays. The
    // widths match the hexadecimal digits shown: two for the net, one each for sub-net and
    // universe.
    const struct {
        std::array<QLineEdit*, kUniverseFilters>& fields;
        const char* pattern;
        int chars;
    } displays[] = {
        {filterNet, "filterNet%1", 2}, {filterSubNet, "filterSubNet%1", 1}, {filterUni, "filterUni%1", 1}};
    // Filters run down a group before moving to the next. Filter 7 gets row 1 + 6 % 4 = 3 and
    // column 6 / 4 * 6 = 6, the start of the second group. The integer division has to come before
    // the multiplication.
    for (int f = 1; f <= kUniverseFilters; ++f) {
        const int row = 1 + (f - 1) % kRows;
        const int c = (f - 1) / kRows * kColumnsPerGroup;
        auto* field = makeField(universeFilterBox, numbered("universeFilter%1", f), 6);
        universeFilter[f - 1] = field;
        auto* label = new QLabel(tr("%1:").arg(f), universeFilterBox);
        label->setBuddy(field);
        filters->addWidget(label, row, c, Qt::AlignRight);
        filters->addWidget(field, row, c + 1);
        for (int d = 0; d < 3; ++d) {
            auto* display = makeDisplay(universeFilterBox, numbered(displays[d].pattern, f), displays[d].chars);
            displays[d].fields[f - 1] = display;
            display->setAlignment(Qt::AlignCenter);
            // For the group starting at column 6, the number is in column 6, the field in 7, and
            // net, sub-net and universe in 8, 9 and 10.
            filters->addWidget(display, row, c + 2 + d, Qt::AlignCenter);
        }
    }
    // Column 23, the gap after the last group, absorbs the spare width and keeps the groups
    // together on the left.
    filters->setColumnStretch(kGroups * kColumnsPerGroup - 1, 1);

    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    // Either box may be hidden by firmware; the other keeps a readable width.
    constexpr int kTopBoxMaxWidth = 520;
    controllerBox->setMaximumWidth(kTopBoxMaxWidth);
    masterLevelBox->setMaximumWidth(kTopBoxMaxWidth);
    auto* modeTop = new QHBoxLayout;
    modeTop->addWidget(controllerBox, 1);
    modeTop->addWidget(masterLevelBox, 1);
    // Takes the width left over once the boxes have reached their maximum.
    modeTop->addStretch();
    modeLayout->addLayout(modeTop);
    modeLayout->addWidget(universeFilterBox);

    auto* outputRow = new QHBoxLayout;
    for (int output = 1; output <= kOutputs; ++output) {
        // Numbers are one-based and the array zero-based, so output 1 is at [0].
        outputs[output - 1] = new PixelOutputView(output, this);
        outputRow->addWidget(outputs[output - 1], 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mode);
    layout->addLayout(outputRow);
    layout->addStretch();
}

}  // namespace zeph::panels
