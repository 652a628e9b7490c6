#include "panels/DmxPortBinding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

#include "panels/ControlValues.h"

namespace zeph::panels {

using protocol::ArtNetNode;

namespace {
constexpr int kUniverseMin = 1, kUniverseMax = 63999;
constexpr int kChannelOffsetMin = 0, kChannelOffsetMax = 511, kChannelOffsetFallback = 1;
constexpr int kSacnPriorityFallback = 100;
}  // namespace

const DmxPortBinding::Record DmxPortBinding::kLegacy{
    {&ArtNetNode::GetUpdateRate, &ArtNetNode::SetUpdateRate},
    &ArtNetNode::GetArtNetBroadcastThreshold,
    &ArtNetNode::SetArtNetBroadcastThreshold,
    {{{"mergeModeHtp", &ArtNetNode::GetMergeModeHtp, &ArtNetNode::SetMergeModeHtp},
      {"mergeModeLtp", &ArtNetNode::GetMergeModeLtp, &ArtNetNode::SetMergeModeLtp}}},
    {&ArtNetNode::GetMergeModeTimeoutAll, &ArtNetNode::SetMergeModeTimeoutAll},
    {{{"portModeArtnetIn", &ArtNetNode::GetPortModeArtNetIn, &ArtNetNode::SetPortModeArtNetIn},
      {"portModeSACNIn", &ArtNetNode::GetPortModeSACNIn, &ArtNetNode::SetPortModeSACNIn},
      {"portModeOut", &ArtNetNode::GetPortModeOut, &ArtNetNode::SetPortModeOut}}},
    {&ArtNetNode::GetRdmDiscoveryPeriod, &ArtNetNode::SetRdmDiscoveryPeriod},
    {&ArtNetNode::GetRdmPacketSpacing, &ArtNetNode::SetRdmPacketSpacing},
    {&ArtNetNode::GetRecallSnapshot, &ArtNetNode::SetRecallSnapshot},
    {&ArtNetNode::GetUniverse, &ArtNetNode::SetUniverse},
};

const DmxPortBinding::Record DmxPortBinding::kSettingsNew{
    {&ArtNetNode::GetSettingsNewUpdateRate, &ArtNetNode::SetSettingsNewUpdateRate},
    &ArtNetNode::GetSettingsNewArtNetBroadcastThreshold,
    &ArtNetNode::SetSettingsNewArtNetBroadcastThreshold,
    {{{"mergeModeHtp", &ArtNetNode::GetSettingsNewMergeModeHtp,
       &ArtNetNode::SetSettingsNewMergeModeHtp},
      {"mergeModeLtp", &ArtNetNode::GetSettingsNewMergeModeLtp,
       &ArtNetNode::SetSettingsNewMergeModeLtp}}},
    {&ArtNetNode::GetSettingsNewMergeModeTimeoutAll, &ArtNetNode::SetSettingsNewMergeModeTimeoutAll},
    {{{"portModeArtnetIn", &ArtNetNode::GetSettingsNewPortModeArtNetIn,
       &ArtNetNode::SetSettingsNewPortModeArtNetIn},
      {"portModeSACNIn", &ArtNetNode::GetSettingsNewPortModeSACNIn,
       &ArtNetNode::SetSettingsNewPortModeSACNIn},
      {"portModeOut", &ArtNetNode::GetSettingsNewPortModeOut,
       &ArtNetNode::SetSettingsNewPortModeOut}}},
    {&ArtNetNode::GetSettingsNewRdmDiscoveryPeriod, &ArtNetNode::SetSettingsNewRdmDiscoveryPeriod},
    {&ArtNetNode::GetSettingsNewRdmPacketSpacing, &ArtNetNode::SetSettingsNewRdmPacketSpacing},
    {&ArtNetNode::GetSettingsNewRecallSnapshot, &ArtNetNode::SetSettingsNewRecallSnapshot},
    {&ArtNetNode::GetSettingsNewUniverse, &ArtNetNode::SetSettingsNewUniverse},
};

const std::array<DmxPortBinding::Choice, 4> DmxPortBinding::kFailSafe{{
    {"holdLast", &ArtNetNode::GetSettingsNewFailSafeHold, &ArtNetNode::SetSettingsNewFailSafeHold},
    {"outputsZero", &ArtNetNode::GetSettingsNewFailSafeZero,
     &ArtNetNode::SetSettingsNewFailSafeZero},
    {"outputsFull", &ArtNetNode::GetSettingsNewFailSafeFull,
     &ArtNetNode::SetSettingsNewFailSafeFull},
    {"snapshotScene", &ArtNetNode::GetSettingsNewFailSafeSnapshot,
     &ArtNetNode::SetSettingsNewFailSafeSnapshot},
}};

DmxPortBinding::DmxPortBinding(discovery::Controls& controls, int port, QColor neutral,
                               QObject* parent)
    : QObject(parent),
      m_controls(controls),
      m_port(port),
      m_neutral(neutral),
      m_display{outlet("net"), outlet("subNet"), outlet("uni")} {
    auto onClick = [this](const QString& name, void (DmxPortBinding::*action)()) {
        if (auto* button = m_controls.get<QAbstractButton>(name)) {
            connect(button, &QAbstractButton::clicked, this, action);
        }
    };
    auto onSlide = [this](const QString& name, auto action) {
        if (auto* slider = m_controls.get<QSlider>(name)) {
            connect(slider, &QSlider::valueChanged, this, action);
        }
    };
    for (const Choice& mode : kLegacy.portMode) onClick(outlet(mode.outlet), &DmxPortBinding::portMode);
    onClick(outlet("rdmDiscoveryPeriod", "Plus"), &DmxPortBinding::rdmDiscoveryPeriodPlus);
    onClick(outlet("rdmDiscoveryPeriod", "Minus"), &DmxPortBinding::rdmDiscoveryPeriodMinus);
    onClick(outlet("dmxInFullFrame"), &DmxPortBinding::dmxInFullFrameAction);
    onClick(outlet("dmxOutFullFrame"), &DmxPortBinding::dmxOutFullFrameAction);
    onSlide(outlet("updateRate"), &DmxPortBinding::updateRateAction);
    onSlide(outlet("rdmDiscoveryPeriod"), &DmxPortBinding::rdmDiscoveryPeriodAction);
    onSlide(outlet("rdmPacketSpacing"), &DmxPortBinding::rdmPacketSpacingAction);
    if (hasThreshold()) {
        const QString slider = outlet("artnetBroadcastThreshold");
        const QString value = outlet("artnetBroadcastThreshold", "Value");
        onSlide(slider, [this, slider] { artnetBroadcastThresholdChange(slider); });
        // Only the DMX copy writes a typed threshold back to its slider.
        auto* field = m_port != kPortA ? m_controls.get<QLineEdit>(value) : nullptr;
        if (field) {
            connect(field, &QLineEdit::editingFinished, this,
                    [this, value] { artnetBroadcastThresholdChange(value); });
        }
    }
}

QString DmxPortBinding::outlet(const char* base, const char* tail) const {
    const QString name = QString::fromLatin1(base);
    if (m_port == kPortA) {
        return QStringLiteral("voxir") + name.left(1).toUpper() + name.mid(1) + QStringLiteral("1") +
               QString::fromLatin1(tail);
    }
    return name + QString::number(m_port) + QString::fromLatin1(tail);
}

// ---- Fill ---------------------------------------------------------------------

void DmxPortBinding::fillLegacy(ArtNetNode& node) {
    // Steps 1 to 7 only: the legacy record has no full-frame, channel-offset,
    // unicast or fail-safe fields, and the port-mode rule does not run.
    fillCommon(node, kLegacy);
}

void DmxPortBinding::fillSettingsNew(ArtNetNode& node) {
    const int p = recordPort();
    fillCommon(node, kSettingsNew);
    // 8. Full frame, both boxes.
    const bool fullFrame = node.GetSettingsNewFullFrame(p);
    m_controls.setChecked(outlet("dmxOutFullFrame"), fullFrame);
    m_controls.setChecked(outlet("dmxInFullFrame"), fullFrame);
    // 9. Channel offset as stored; unicast address.
    m_controls.setText(outlet("channelOffset"), QString::number(node.GetSettingsNewChannelOffset(p)));
    m_controls.setText(outlet("unicastIP"), QString::fromStdString(node.GetSettingsNewSingleIP(p)));
    // 10. Fail-safe.
    fillChoices(node, kFailSafe);
    // 11. Port-mode rule.
    portMode();
}

void DmxPortBinding::fillCommon(ArtNetNode& node, const Record& record) {
    const int p = recordPort();
    // 1. Update rate.
    setSliderValue(m_controls.get<QSlider>(outlet("updateRate")), (node.*record.updateRate.get)(p),
                   kUpdateRateMin, kUpdateRateMax);
    updateRateAction();
    // 2. Node-wide broadcast threshold (port 1 and port A).
    if (hasThreshold()) {
        setSliderValue(m_controls.get<QSlider>(outlet("artnetBroadcastThreshold")),
                       (node.*record.threshold)(), kThresholdMin, kThresholdMax);
        artnetBroadcastThresholdChange(outlet("artnetBroadcastThreshold"));
    }
    // 3. Merge mode and time-out.
    fillChoices(node, record.mergeMode);
    m_controls.setChecked(outlet("mergeModeTimeoutAll"), (node.*record.timeoutAll.get)(p));
    // 4. Port mode.
    fillChoices(node, record.portMode);
    // 5. Discovery period (or sACN priority) and packet spacing. The maximum
    // for the port's mode is set before the value, so that a maximum left by
    // the previous node cannot clamp it.
    setSliderValue(m_controls.get<QSlider>(outlet("rdmDiscoveryPeriod")),
                   (node.*record.discovery.get)(p), kDiscoveryMin, discoveryMaximum());
    rdmDiscoveryPeriodAction();
    setSliderValue(m_controls.get<QSlider>(outlet("rdmPacketSpacing")),
                   (node.*record.spacing.get)(p), kPacketSpacingMin, kPacketSpacingMax);
    rdmPacketSpacingAction();
    // 6. Snapshot recall.
    m_controls.setChecked(outlet("recallSnapshot"), (node.*record.recall.get)(p));
    // 7. Universe, one-based, neutral colour, port-address display.
    const int universe = (node.*record.universe.get)(p);
    m_controls.setText(outlet("universe", "Text"), QString::number(universe + 1));
    setBackground(m_controls.get<QLineEdit>(outlet("universe", "Text")), m_neutral);
    m_display.show(m_controls, universe & 0x7FFF);
}

template <std::size_t N>
void DmxPortBinding::fillChoices(ArtNetNode& node, const std::array<Choice, N>& choices) {
    for (const Choice& choice : choices) {
        m_controls.setChecked(outlet(choice.outlet), (node.*choice.get)(recordPort()));
    }
}

// ---- Collect ------------------------------------------------------------------

template <std::size_t N>
void DmxPortBinding::collectChoices(ArtNetNode& node, const std::array<Choice, N>& choices) {
    for (const Choice& choice : choices) {
        if (m_controls.isChecked(outlet(choice.outlet))) (node.*choice.set)(recordPort());
    }
}

void DmxPortBinding::collectLegacy(ArtNetNode& node) {
    const Record& r = kLegacy;
    const int p = recordPort();
    (node.*r.updateRate.set)(p, integerOf(m_controls, outlet("updateRate")));
    if (hasThreshold()) (node.*r.setThreshold)(integerOf(m_controls, outlet("artnetBroadcastThreshold")));
    collectChoices(node, r.mergeMode);
    (node.*r.timeoutAll.set)(p, m_controls.isChecked(outlet("mergeModeTimeoutAll")));
    collectChoices(node, r.portMode);
    (node.*r.discovery.set)(p, integerOf(m_controls, outlet("rdmDiscoveryPeriod")));
    (node.*r.spacing.set)(p, integerOf(m_controls, outlet("rdmPacketSpacing")));
    (node.*r.recall.set)(p, m_controls.isChecked(outlet("recallSnapshot")));
    collectUniverse(node, r);
}

void DmxPortBinding::collectSettingsNew(ArtNetNode& node) {
    const Record& r = kSettingsNew;
    const int p = recordPort();
    (node.*r.updateRate.set)(p, integerOf(m_controls, outlet("updateRate")));
    collectChoices(node, r.mergeMode);
    node.SetSettingsNewFullFrame(p, m_controls.isChecked(outlet("dmxOutFullFrame")));
    if (hasThreshold()) (node.*r.setThreshold)(integerOf(m_controls, outlet("artnetBroadcastThreshold")));
    // Text that is no IPv4 address leaves the stored address unchanged.
    node.SetSettingsNewSingleIP(p, m_controls.text(outlet("unicastIP")).toStdString());
    (node.*r.discovery.set)(p, integerOf(m_controls, outlet("rdmDiscoveryPeriod")));
    (node.*r.spacing.set)(p, integerOf(m_controls, outlet("rdmPacketSpacing")));
    collectChoices(node, r.portMode);
    (node.*r.timeoutAll.set)(p, m_controls.isChecked(outlet("mergeModeTimeoutAll")));
    const int offset = integerOf(m_controls, outlet("channelOffset"));
    node.SetSettingsNewChannelOffset(
        p, offset >= kChannelOffsetMin && offset <= kChannelOffsetMax ? offset
                                                                      : kChannelOffsetFallback);
    collectChoices(node, kFailSafe);
    (node.*r.recall.set)(p, m_controls.isChecked(outlet("recallSnapshot")));
    collectUniverse(node, r);
}

void DmxPortBinding::collectUniverse(ArtNetNode& node, const Record& record) {
    const int v = integerOf(m_controls, outlet("universe", "Text"));
    (node.*record.universe.set)(recordPort(), v >= kUniverseMin && v <= kUniverseMax ? v - 1 : 0);
}

// ---- Actions ------------------------------------------------------------------

bool DmxPortBinding::sacnInput() const { return m_controls.isChecked(outlet("portModeSACNIn")); }

int DmxPortBinding::discoveryMaximum() const {
    return sacnInput() ? kDiscoveryMaxPriority : kDiscoveryMaxPeriod;
}

void DmxPortBinding::portMode() {
    const bool sacn = sacnInput();
    if (auto* slider = m_controls.get<QSlider>(outlet("rdmDiscoveryPeriod"))) {
        if (sacn) {
            if (slider->value() > kDiscoveryMaxPriority) slider->setValue(kSacnPriorityFallback);
            slider->setMaximum(kDiscoveryMaxPriority);
        } else {
            // A period the node stored above the maximum is kept.
            slider->setMaximum(std::max(kDiscoveryMaxPeriod, slider->value()));
        }
    }
    m_controls.setText(outlet("rdmDiscoveryPeriod", "Label"),
                       sacn ? QStringLiteral("sACN Priority:") : QStringLiteral("Discovery Period:"));
    for (const char* tail : {"", "Label", "Value"}) {
        m_controls.setShown(outlet("rdmPacketSpacing", tail), !sacn);
    }
    m_controls.setText(outlet("dmxOutRdmSettings"), sacn ? QStringLiteral("DMX-IN sACN Priority")
                                                         : QStringLiteral("DMX-OUT RDM Settings"));
    rdmDiscoveryPeriodAction();
    const bool output = m_controls.isChecked(outlet("portModeOut"));
    m_controls.setShown(outlet("unicastIP"), !output);
    m_controls.setShown(outlet("unicastIP", "Label"), !output);
}

void DmxPortBinding::updateRateAction() {
    const auto rate = static_cast<unsigned long>(integerOf(m_controls, outlet("updateRate")));
    m_controls.setText(outlet("updateRate", "Value"), QString::asprintf("%luHz", rate));
}

void DmxPortBinding::rdmDiscoveryPeriodAction() {
    const auto value = static_cast<unsigned long>(integerOf(m_controls, outlet("rdmDiscoveryPeriod")));
    m_controls.setText(outlet("rdmDiscoveryPeriod", "Value"),
                       QString::asprintf(sacnInput() ? "%lu" : "%lus", value));
}

void DmxPortBinding::rdmPacketSpacingAction() {
    const int spacing = integerOf(m_controls, outlet("rdmPacketSpacing"));
    m_controls.setText(outlet("rdmPacketSpacing", "Value"), QString::asprintf("%.2fs", spacing / 20.0));
}

void DmxPortBinding::artnetBroadcastThresholdChange(const QString& sender) {
    const int value = integerOf(m_controls, sender);
    m_controls.setText(outlet("artnetBroadcastThreshold", "Value"), QString::number(value));
    if (m_port == kPortA) return;
    if (auto* slider = m_controls.get<QSlider>(outlet("artnetBroadcastThreshold"))) {
        slider->setValue(value);
    }
}

void DmxPortBinding::rdmDiscoveryPeriodPlus() { stepDiscovery(+1); }

void DmxPortBinding::rdmDiscoveryPeriodMinus() { stepDiscovery(-1); }

void DmxPortBinding::stepDiscovery(int step) {
    auto* slider = m_controls.get<QSlider>(outlet("rdmDiscoveryPeriod"));
    if (!slider) return;
    const double value = slider->value();
    const bool room = step > 0 ? value < slider->maximum() : value > slider->minimum();
    if (!room) return;
    slider->setValue(slider->value() + step);
    rdmDiscoveryPeriodAction();
}

void DmxPortBinding::dmxInFullFrameAction() {
    m_controls.setChecked(outlet("dmxOutFullFrame"), m_controls.isChecked(outlet("dmxInFullFrame")));
}

void DmxPortBinding::dmxOutFullFrameAction() {
    m_controls.setChecked(outlet("dmxInFullFrame"), m_controls.isChecked(outlet("dmxOutFullFrame")));
}

}  // namespace zeph::panels
