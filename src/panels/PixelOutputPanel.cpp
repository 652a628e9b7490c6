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

constexpr int kByteMax = 255;  // the three sliders each hold one byte of the record

QString numbered(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

// The colour orders; each item's tag is the code the controller stores.
void addColourOrders(QComboBox* combo) {
    const char* const orders[] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    int code = 0;
    for (const char* order : orders) combo->addItem(QString::fromLatin1(order), code++);
}

// Pixel types by stored code. Codes 67 and 69 are required by the write path
// (a "VoXIR" stores 67 where 69 is chosen); the titles are placeholders until
// the chip names are known.
void addPixelTypes(QComboBox* combo) {
    for (int code = 'A'; code <= 'H'; ++code)
        combo->addItem(QObject::tr("Type %1 (%2)").arg(QChar(code)).arg(code), code);
}

// Modes read and written by position: each item's tag equals its position.
void addModes(QComboBox* combo, int count) {
    for (int i = 0; i < count; ++i) combo->addItem(QObject::tr("Mode %1").arg(i), i);
}

}  // namespace

PixelOutputView::PixelOutputView(int output, QWidget* parent) : QWidget(parent) {
    const auto n = [output](const char* pattern) { return numbered(pattern, output); };
    setObjectName(n("out%1View"));

    auto* outputBox = new QGroupBox(tr("Output %1").arg(output), this);
    auto* form = makeForm();
    outputBox->setLayout(form);
    auto* type = makeCombo(outputBox, n("pixelType%1"));
    addPixelTypes(type);
    form->addRow(tr("Pixel type:"), type);
    form->addRow(tr("Pixel count:"), makeField(outputBox, n("pixelCount%1"), 5));
    form->addRow(tr("Null pixels:"), makeField(outputBox, n("nullPixels%1"), 3));
    auto* order = makeCombo(outputBox, n("colorOrder%1"));
    addColourOrders(order);
    form->addRow(tr("Colour order:"), order);
    form->addRow(tr("Start universe:"), makeField(outputBox, n("startUniverse%1"), 6));
    form->addRow(tr("Start channel:"), makeField(outputBox, n("startChannel%1"), 4));
    form->addRow(tr("Group size:"), makeField(outputBox, n("pixelGroupSize%1"), 4));
    form->addRow(tr("Zig-zag:"), makeField(outputBox, n("zigZag%1"), 4));
    form->addRow(makeCheck(outputBox, n("direction%1"), tr("Reverse direction")));

    auto* altBox = makeBox(this, n("altMapping%1Box"), tr("Alternate Mapping"));
    auto* alt = makeForm();
    altBox->setLayout(alt);
    alt->addRow(tr("Start universe:"), makeField(altBox, n("startUniverse%1Alt"), 6));
    alt->addRow(tr("Start channel:"), makeField(altBox, n("startChannel%1Alt"), 4));
    alt->addRow(tr("Group size:"), makeField(altBox, n("pixelGroupSize%1Alt"), 4));
    alt->addRow(tr("Zig-zag:"), makeField(altBox, n("zigZag%1Alt"), 4));
    alt->addRow(makeCheck(altBox, n("direction%1Alt"), tr("Reverse direction")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outputBox);
    layout->addWidget(altBox);
    layout->addStretch();
}

PixelOutputPanel::PixelOutputPanel(QWidget* parent) : QWidget(parent) {
    auto* mode = new QWidget(this);
    mode->setObjectName(QStringLiteral("voxirModeTabView"));

    auto* controllerBox = new QGroupBox(tr("Pixel Controller"), mode);
    auto* controller = makeForm();
    controllerBox->setLayout(controller);
    controller->addRow(tr("Output rate:"),
                       sliderRow(makeSlider(controllerBox, QStringLiteral("outputRate"), 0, kByteMax),
                                 makeDisplay(controllerBox, QStringLiteral("outputRateValue"), 6)));
    auto* sync = makeCombo(controllerBox, QStringLiteral("syncMode"));
    addModes(sync, 4);
    auto* syncLabel = makeLabel(controllerBox, QStringLiteral("syncModeLabel"), tr("Sync mode:"));
    syncLabel->setBuddy(sync);
    controller->addRow(syncLabel, sync);
    auto* mapping = makeCombo(controllerBox, QStringLiteral("mappingMode"));
    addModes(mapping, 4);
    auto* mappingLabel = makeLabel(controllerBox, QStringLiteral("mappingModeLabel"), tr("Mapping mode:"));
    mappingLabel->setBuddy(mapping);
    controller->addRow(mappingLabel, mapping);

    auto* levelBox = makeBox(mode, QStringLiteral("masterLevelBox"), tr("Master Levels"));
    auto* level = makeForm();
    levelBox->setLayout(level);
    level->addRow(tr("Master level:"),
                  sliderRow(makeSlider(levelBox, QStringLiteral("masterLevel"), 0, kByteMax),
                            makeDisplay(levelBox, QStringLiteral("masterLevelValue"), 4)));
    level->addRow(tr("Alternate master level:"),
                  sliderRow(makeSlider(levelBox, QStringLiteral("altMasterLevel"), 0, kByteMax),
                            makeDisplay(levelBox, QStringLiteral("altMasterLevelValue"), 4)));
    level->addRow(tr("Alternate mapping priority:"),
                  makeField(levelBox, QStringLiteral("altMappingPriority"), 4));

    // Sixteen universe filters, each with the port address it stands for,
    // in groups of four under one heading.
    auto* filterBox = makeBox(mode, QStringLiteral("universeFilterBox"), tr("Universe Filters"));
    auto* filters = new QGridLayout(filterBox);
    filters->setHorizontalSpacing(4);
    filters->setVerticalSpacing(4);
    constexpr int kGroups = 4;
    constexpr int kRows = kUniverseFilters / kGroups;
    constexpr int kColumnsPerGroup = 6;  // number, universe, net, sub-net, universe, gap
    for (int group = 0; group < kGroups; ++group) {
        const int c = group * kColumnsPerGroup;
        const char* const headings[] = {"Universe", "Net", "Sub-Net", "Uni"};
        for (int h = 0; h < 4; ++h)
            filters->addWidget(new QLabel(tr(headings[h]), filterBox), 0, c + 1 + h, Qt::AlignCenter);
        if (group > 0) filters->setColumnMinimumWidth(c - 1, 14);
    }
    for (int f = 1; f <= kUniverseFilters; ++f) {
        const int row = 1 + (f - 1) % kRows;
        const int c = (f - 1) / kRows * kColumnsPerGroup;
        auto* field = makeField(filterBox, numbered("universeFilter%1", f), 6);
        auto* label = new QLabel(tr("%1:").arg(f), filterBox);
        label->setBuddy(field);
        filters->addWidget(label, row, c, Qt::AlignRight);
        filters->addWidget(field, row, c + 1);
        const char* const displays[] = {"filterNet%1", "filterSubNet%1", "filterUni%1"};
        const int widths[] = {2, 1, 1};
        for (int d = 0; d < 3; ++d) {
            auto* display = makeDisplay(filterBox, numbered(displays[d], f), widths[d]);
            display->setAlignment(Qt::AlignCenter);
            filters->addWidget(display, row, c + 2 + d, Qt::AlignCenter);
        }
    }
    filters->setColumnStretch(kGroups * kColumnsPerGroup - 1, 1);

    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    // Either box may be hidden by firmware; the other keeps a readable width.
    constexpr int kTopBoxMaxWidth = 520;
    controllerBox->setMaximumWidth(kTopBoxMaxWidth);
    levelBox->setMaximumWidth(kTopBoxMaxWidth);
    auto* modeTop = new QHBoxLayout;
    modeTop->addWidget(controllerBox, 1);
    modeTop->addWidget(levelBox, 1);
    modeTop->addStretch();
    modeLayout->addLayout(modeTop);
    modeLayout->addWidget(filterBox);

    auto* outputs = new QHBoxLayout;
    for (int output = 1; output <= kOutputs; ++output) outputs->addWidget(new PixelOutputView(output, this), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mode);
    layout->addLayout(outputs);
    layout->addStretch();
}

}  // namespace zeph::panels
