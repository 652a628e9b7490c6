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

#include "panels/PanelWidgets.h"

namespace zeph::panels {

namespace {

// Slider ranges of the layout. The discovery maximum is 600 s (200 for an
// sACN priority, set by the port-mode rule); 16-bit record fields may hold
// more, which the fill has to allow for.
constexpr int kUpdateRateMax = 44;       // Hz
constexpr int kDiscoveryPeriodMax = 600; // s
constexpr int kPacketSpacingMax = 20;    // twentieths of a second: 1.00 s
constexpr int kThresholdMax = 255;       // one byte

}  // namespace

QString DmxPortPanel::outletName(const char* pattern, int port, bool portA) {
    QString name = QString::fromLatin1(pattern).arg(portA ? 1 : port);
    if (!portA) return name;
    name[0] = name[0].toUpper();
    return QStringLiteral("voxir") + name;
}

DmxPortPanel::DmxPortPanel(int port, QWidget* parent) : DmxPortPanel(port, false, 1, parent) {}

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
    auto* snapshot = makeButton(this, portA ? QStringLiteral("voxirSnapshot1")
                                            : QStringLiteral("snapshot%1").arg(port),
                                tr("Store Snapshot"));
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
    auto* modeGroup = makeGroup(modeBox, name("portMode%1"));
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(makeRadio(modeBox, name("portModeArtnetIn%1"), tr("Art-Net in"), modeGroup));
    inputs->addWidget(makeRadio(modeBox, name("portModeSACNIn%1"), tr("sACN in"), modeGroup));
    inputs->addStretch();
    mode->addRow(inputs);
    mode->addRow(makeRadio(modeBox, name("portModeOut%1"), tr("DMX out"), modeGroup));
    mode->addRow(tr("Universe:"), makeField(modeBox, name("universe%1Text"), 6));
    mode->addRow(portAddressRow(modeBox, name("net%1"), name("subNet%1"), name("uni%1")));
    boxes << modeBox;

    auto* mergeBox = new QGroupBox(tr("Merge"), this);
    auto* merge = new QHBoxLayout(mergeBox);
    auto* mergeGroup = makeGroup(mergeBox, name("mergeMode%1"));
    merge->addWidget(makeRadio(mergeBox, name("mergeModeHtp%1"), tr("HTP"), mergeGroup));
    merge->addWidget(makeRadio(mergeBox, name("mergeModeLtp%1"), tr("LTP"), mergeGroup));
    merge->addWidget(makeCheck(mergeBox, name("mergeModeTimeoutAll%1"), tr("Time-out all")));
    merge->addStretch();
    boxes << mergeBox;

    auto* dmxBox = new QGroupBox(tr("DMX"), this);
    auto* dmx = makeForm();
    dmxBox->setLayout(dmx);
    dmx->addRow(tr("Update rate:"),
                sliderRow(makeSlider(dmxBox, name("updateRate%1"), 0, kUpdateRateMax),
                          makeDisplay(dmxBox, name("updateRate%1Value"), 4)));
    dmx->addRow(tr("Channel offset:"), makeField(dmxBox, name("channelOffset%1"), 4));
    auto* fullFrame = new QHBoxLayout;
    fullFrame->addWidget(makeCheck(dmxBox, name("dmxInFullFrame%1"), tr("In")));
    fullFrame->addWidget(makeCheck(dmxBox, name("dmxOutFullFrame%1"), tr("Out")));
    fullFrame->addStretch();
    dmx->addRow(tr("Full frame:"), fullFrame);
    auto* unicast = makeAddressField(dmxBox, name("unicastIP%1"));
    auto* unicastLabel = makeLabel(dmxBox, name("unicastIP%1Label"), tr("Unicast IP:"));
    unicastLabel->setBuddy(unicast);
    unicastLabel->setToolTip(tr("Destination address for the data of an input port"));
    dmx->addRow(unicastLabel, unicast);
    boxes << dmxBox;

    // RDM discovery of an output, or the priority of the sACN data an sACN input sends.
    auto* rdmBox = makeBox(this, name("dmxOutRdmSettings%1"), tr("DMX-OUT RDM Settings"));
    auto* rdm = new QGridLayout(rdmBox);
    rdm->setHorizontalSpacing(4);
    rdm->setVerticalSpacing(2);
    rdm->addWidget(makeLabelField(rdmBox, name("rdmDiscoveryPeriod%1Label"), tr("Discovery Period:")),
                   0, 0, 1, 3, Qt::AlignLeft);
    rdm->addWidget(makeDisplay(rdmBox, name("rdmDiscoveryPeriod%1Value"), 4), 0, 3);
    // Created in reading order, which is the Tab order: minus, slider, plus.
    auto* minus = makeButton(rdmBox, name("rdmDiscoveryPeriod%1Minus"), QStringLiteral("−"));
    auto* discovery = makeSlider(rdmBox, name("rdmDiscoveryPeriod%1"), 0, kDiscoveryPeriodMax);
    auto* plus = makeButton(rdmBox, name("rdmDiscoveryPeriod%1Plus"), QStringLiteral("+"));
    for (QPushButton* step : {minus, plus}) {
        step->setAutoRepeat(true);
        step->setFixedWidth(step->sizeHint().height());
    }
    minus->setToolTip(tr("One less"));
    plus->setToolTip(tr("One more"));
    rdm->addWidget(minus, 1, 0);
    rdm->addWidget(discovery, 1, 1, 1, 2);
    rdm->addWidget(plus, 1, 3, Qt::AlignLeft);
    auto* spacingLabel = makeLabelField(rdmBox, name("rdmPacketSpacing%1Label"), tr("Spacing:"));
    spacingLabel->setFixedWidth(spacingLabel->fontMetrics().horizontalAdvance(spacingLabel->text()) + 8);
    spacingLabel->setToolTip(tr("RDM packet spacing"));
    rdm->addWidget(spacingLabel, 2, 0, 1, 2);
    rdm->addWidget(makeSlider(rdmBox, name("rdmPacketSpacing%1"), 0, kPacketSpacingMax), 2, 2);
    rdm->addWidget(makeDisplay(rdmBox, name("rdmPacketSpacing%1Value"), 5), 2, 3);
    rdm->setColumnStretch(2, 1);
    boxes << rdmBox;

    auto* failBox = new QGroupBox(tr("Fail-safe"), this);
    QGridLayout* fail = radioGrid(failBox, name("failsafeMode%1"),
                                  {{name("holdLast%1"), tr("Hold last")},
                                   {name("outputsZero%1"), tr("All zero")},
                                   {name("outputsFull%1"), tr("All full")},
                                   {name("snapshotScene%1"), tr("Snapshot")}},
                                  2);
    failBox->setLayout(fail);
    fail->addWidget(makeCheck(failBox, name("recallSnapshot%1"), tr("Recall snapshot")), 2, 0, 1, 2);
    boxes << failBox;

    // Node-wide setting, shown with port 1 (and port A).
    if (port == 1) {
        auto* thresholdBox = new QGroupBox(tr("Art-Net Broadcast Threshold"), this);
        thresholdBox->setToolTip(tr("Node-wide: applies to every port of the node"));
        auto* threshold = new QVBoxLayout(thresholdBox);
        auto* slider = makeSlider(thresholdBox, name("artnetBroadcastThreshold%1"), 0, kThresholdMax);
        auto* value = portA ? makeDisplay(thresholdBox, name("artnetBroadcastThreshold%1Value"), 4)
                            : makeField(thresholdBox, name("artnetBroadcastThreshold%1Value"), 4);
        threshold->addLayout(sliderRow(slider, value));
        boxes << thresholdBox;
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

}  // namespace zeph::panels
