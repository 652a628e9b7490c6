#include "panels/DmxPortPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "panels/ControlValues.h"
#include "panels/PanelWidgets.h"

namespace zeph::panels {

// Puts the digit in first, then for port A raises the first letter and adds the prefix:
// universe%1Text becomes Universe1Text and then voxirUniverse1Text. The pattern must not be empty,
// since its first character is accessed.
QString DmxPortPanel::name(const char* pattern) const {
    QString name = QString::fromLatin1(pattern).arg(m_port);
    if (!m_portA) return name;
    name[0] = name[0].toUpper();
    return QStringLiteral("voxir") + name;
}

DmxPortPanel::DmxPortPanel(int port, QWidget* parent) : DmxPortPanel(port, false, 1, parent) {}

// Port A is port 1 in the records, hence the fixed 1. With a parent the panel belongs to it;
// without one the caller owns it.
DmxPortPanel* DmxPortPanel::portA(int columns, QWidget* parent) {
    return new DmxPortPanel(1, true, columns, parent);
}

DmxPortPanel::DmxPortPanel(int port, bool portA, int columns, QWidget* parent)
    : QWidget(parent), m_port(port), m_portA(portA) {
    setObjectName(name("port%1View"));
    QList<QGroupBox*> boxes;

    // Header: the port's name and its snapshot command.
    auto* title = new QLabel(portA ? tr("Port A") : tr("Port %1").arg(port), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    snapshot = makeButton(this, name("snapshot%1"), tr("Store Snapshot"));
    snapshot->setToolTip(tr("Store the port's current DMX as its snapshot"));
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(snapshot);

    // Direction and protocol of the port, and its universe (1 to 63999) with
    // the Art-Net port address it stands for.
    auto* modeBox = new QGroupBox(tr("Mode and Universe"), this);
    auto* mode = makeForm();
    modeBox->setLayout(mode);
    portMode = makeGroup(modeBox, name("portMode%1"));
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(portModeArtnetIn = makeRadio(modeBox, name("portModeArtnetIn%1"), tr("Art-Net in"), portMode));
    inputs->addWidget(portModeSACNIn = makeRadio(modeBox, name("portModeSACNIn%1"), tr("sACN in"), portMode));
    inputs->addStretch();
    mode->addRow(inputs);
    mode->addRow(portModeOut = makeRadio(modeBox, name("portModeOut%1"), tr("DMX out"), portMode));
    mode->addRow(tr("Universe:"), universeText = makeField(modeBox, name("universe%1Text"), 6));
    m_neutralBackground = background(universeText);
    mode->addRow(portAddressRow(modeBox, portAddress, name("net%1"), name("subNet%1"), name("uni%1")));
    boxes << modeBox;

    auto* mergeBox = new QGroupBox(tr("Merge"), this);
    auto* merge = new QGridLayout(mergeBox);
    mergeMode = makeGroup(mergeBox, name("mergeMode%1"));
    merge->addWidget(mergeModeHtp = makeRadio(mergeBox, name("mergeModeHtp%1"), tr("HTP"), mergeMode), 0, 0);
    merge->addWidget(mergeModeLtp = makeRadio(mergeBox, name("mergeModeLtp%1"), tr("LTP"), mergeMode), 0, 1);
    merge->addWidget(mergeModeTimeoutAll = makeCheck(mergeBox, name("mergeModeTimeoutAll%1"), tr("Time-out all")),
                     1, 0, 1, 3);
    merge->setColumnStretch(2, 1);
    boxes << mergeBox;

    auto* dmxBox = new QGroupBox(tr("DMX"), this);
    auto* dmx = makeForm();
    dmxBox->setLayout(dmx);
    // Short labels keep four ports side by side on a laptop screen; the
    // tooltips give the whole names.
    auto* rateLabel = new QLabel(tr("Rate:"), dmxBox);
    rateLabel->setToolTip(tr("DMX update rate"));
    dmx->addRow(rateLabel,
                sliderRow(updateRate = makeSlider(dmxBox, name("updateRate%1"), kUpdateRateMin, kUpdateRateMax),
                          updateRateValue = makeDisplay(dmxBox, name("updateRate%1Value"), 4)));
    auto* offsetLabel = new QLabel(tr("Offset:"), dmxBox);
    offsetLabel->setToolTip(tr("Channel offset: 0 to 511"));
    dmx->addRow(offsetLabel, channelOffset = makeField(dmxBox, name("channelOffset%1"), 4));
    auto* fullFrame = new QHBoxLayout;
    fullFrame->addWidget(dmxInFullFrame = makeCheck(dmxBox, name("dmxInFullFrame%1"), tr("In")));
    fullFrame->addWidget(dmxOutFullFrame = makeCheck(dmxBox, name("dmxOutFullFrame%1"), tr("Out")));
    fullFrame->addStretch();
    dmx->addRow(tr("Full frame:"), fullFrame);
    auto* unicast = unicastIP = makeAddressField(dmxBox, name("unicastIP%1"));
    auto* unicastLabel = unicastIPLabel = makeLabel(dmxBox, name("unicastIP%1Label"), tr("Unicast IP:"));
    unicastLabel->setBuddy(unicast);
    unicastLabel->setToolTip(tr("Destination address for the data of an input port"));
    // Above its field: an address is as wide as the box.
    dmx->addRow(unicastLabel);
    dmx->addRow(unicast);
    boxes << dmxBox;

    // RDM discovery of an output, or the priority of the sACN data an sACN input sends.
    auto* rdmBox = dmxOutRdmSettings = makeBox(this, name("dmxOutRdmSettings%1"), tr("DMX-OUT RDM Settings"));
    // Three rows of their own, so that no row widens the others' columns.
    auto* rdm = new QVBoxLayout(rdmBox);
    rdm->setSpacing(2);
    const auto rdmRow = [rdm] {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        rdm->addLayout(row);
        return row;
    };
    QHBoxLayout* periodRow = rdmRow();
    rdmDiscoveryPeriodLabel = makeLabelField(rdmBox, name("rdmDiscoveryPeriod%1Label"), tr("Discovery Period:"));
    periodRow->addWidget(rdmDiscoveryPeriodLabel);
    periodRow->addStretch();
    periodRow->addWidget(rdmDiscoveryPeriodValue = makeDisplay(rdmBox, name("rdmDiscoveryPeriod%1Value"), 4));
    // Created in reading order, which is the Tab order: minus, slider, plus.
    auto* minus = rdmDiscoveryPeriodMinus = makeButton(rdmBox, name("rdmDiscoveryPeriod%1Minus"), QStringLiteral("−"));
    auto* discovery = rdmDiscoveryPeriod =
        makeSlider(rdmBox, name("rdmDiscoveryPeriod%1"), kDiscoveryMin, kDiscoveryMaxPeriod);
    auto* plus = rdmDiscoveryPeriodPlus = makeButton(rdmBox, name("rdmDiscoveryPeriod%1Plus"), QStringLiteral("+"));
    for (QPushButton* step : {minus, plus}) {
        step->setAutoRepeat(true);
        step->setFixedWidth(step->sizeHint().height());
    }
    minus->setToolTip(tr("One less"));
    plus->setToolTip(tr("One more"));
    QHBoxLayout* stepRow = rdmRow();
    stepRow->addWidget(minus);
    stepRow->addWidget(discovery, 1);
    stepRow->addWidget(plus);
    auto* spacingLabel = rdmPacketSpacingLabel = makeLabelField(rdmBox, name("rdmPacketSpacing%1Label"), tr("Spacing:"));
    spacingLabel->setFixedWidth(spacingLabel->fontMetrics().horizontalAdvance(spacingLabel->text()) + 8);
    spacingLabel->setToolTip(tr("RDM packet spacing"));
    QHBoxLayout* spacingRow = rdmRow();
    spacingRow->addWidget(spacingLabel);
    rdmPacketSpacing = makeSlider(rdmBox, name("rdmPacketSpacing%1"), kPacketSpacingMin, kPacketSpacingMax);
    spacingRow->addWidget(rdmPacketSpacing, 1);
    spacingRow->addWidget(rdmPacketSpacingValue = makeDisplay(rdmBox, name("rdmPacketSpacing%1Value"), 5));
    boxes << rdmBox;

    auto* failBox = new QGroupBox(tr("Fail-safe"), this);
    failsafeMode = makeGroup(failBox, name("failsafeMode%1"));
    holdLast = makeRadio(failBox, name("holdLast%1"), tr("Hold last"), failsafeMode);
    outputsZero = makeRadio(failBox, name("outputsZero%1"), tr("All zero"), failsafeMode);
    outputsFull = makeRadio(failBox, name("outputsFull%1"), tr("All full"), failsafeMode);
    snapshotScene = makeRadio(failBox, name("snapshotScene%1"), tr("Snapshot"), failsafeMode);
    QGridLayout* fail = radioGrid({holdLast, outputsZero, outputsFull, snapshotScene}, 2);
    failBox->setLayout(fail);
    recallSnapshot = makeCheck(failBox, name("recallSnapshot%1"), tr("Recall snapshot"));
    fail->addWidget(recallSnapshot, 2, 0, 1, 2);
    boxes << failBox;

    // Node-wide setting of port 1 (and port A); a DMX node's shows it on the
    // Network tab, port A among its own boxes.
    if (port == 1) {
        thresholdBox = new QGroupBox(tr("Art-Net Broadcast Threshold"), this);
        thresholdBox->setToolTip(tr("Node-wide: applies to every port of the node"));
        auto* threshold = new QVBoxLayout(thresholdBox);
        artnetBroadcastThreshold =
            makeSlider(thresholdBox, name("artnetBroadcastThreshold%1"), kThresholdMin, kThresholdMax);
        artnetBroadcastThresholdValue =
            portA ? makeDisplay(thresholdBox, name("artnetBroadcastThreshold%1Value"), 4)
                  : makeField(thresholdBox, name("artnetBroadcastThreshold%1Value"), 4);
        threshold->addLayout(sliderRow(artnetBroadcastThreshold, artnetBroadcastThresholdValue));
        if (portA) boxes << thresholdBox;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(header);
    auto* columnsRow = new QHBoxLayout;
    outer->addLayout(columnsRow);
    QVBoxLayout* column = nullptr;
    int current = -1;
    for (int i = 0; i < boxes.size(); ++i) {
        const int c = i * columns / int(boxes.size());
        if (c != current) {
            if (column) column->addStretch();
            column = new QVBoxLayout;
            column->setSpacing(4);
            columnsRow->addLayout(column, 1);
            current = c;
        }
        column->addWidget(boxes[i]);
    }
    if (column) column->addStretch();
}

void DmxPortPanel::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (thresholdBox && thresholdBox->parentWidget() != this) thresholdBox->setVisible(visible);
}

}  // namespace zeph::panels
