#include "panels/DmxPortBinding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QWidget>

#include <algorithm>

#include "panels/Controls.h"
#include "panels/IntegerValue.h"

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
    {{{&ArtNetNode::GetMergeModeHtp, &ArtNetNode::SetMergeModeHtp},
      {&ArtNetNode::GetMergeModeLtp, &ArtNetNode::SetMergeModeLtp}}},
    {&ArtNetNode::GetMergeModeTimeoutAll, &ArtNetNode::SetMergeModeTimeoutAll},
    {{{&ArtNetNode::GetPortModeArtNetIn, &ArtNetNode::SetPortModeArtNetIn},
      {&ArtNetNode::GetPortModeSACNIn, &ArtNetNode::SetPortModeSACNIn},
      {&ArtNetNode::GetPortModeOut, &ArtNetNode::SetPortModeOut}}},
    {&ArtNetNode::GetRdmDiscoveryPeriod, &ArtNetNode::SetRdmDiscoveryPeriod},
    {&ArtNetNode::GetRdmPacketSpacing, &ArtNetNode::SetRdmPacketSpacing},
    {&ArtNetNode::GetRecallSnapshot, &ArtNetNode::SetRecallSnapshot},
    {&ArtNetNode::GetUniverse, &ArtNetNode::SetUniverse},
};

const DmxPortBinding::Record DmxPortBinding::kSettingsNew{
    {&ArtNetNode::GetSettingsNewUpdateRate, &ArtNetNode::SetSettingsNewUpdateRate},
    &ArtNetNode::GetSettingsNewArtNetBroadcastThreshold,
    &ArtNetNode::SetSettingsNewArtNetBroadcastThreshold,
    {{{&ArtNetNode::GetSettingsNewMergeModeHtp, &ArtNetNode::SetSettingsNewMergeModeHtp},
      {&ArtNetNode::GetSettingsNewMergeModeLtp, &ArtNetNode::SetSettingsNewMergeModeLtp}}},
    {&ArtNetNode::GetSettingsNewMergeModeTimeoutAll, &ArtNetNode::SetSettingsNewMergeModeTimeoutAll},
    {{{&ArtNetNode::GetSettingsNewPortModeArtNetIn, &ArtNetNode::SetSettingsNewPortModeArtNetIn},
      {&ArtNetNode::GetSettingsNewPortModeSACNIn, &ArtNetNode::SetSettingsNewPortModeSACNIn},
      {&ArtNetNode::GetSettingsNewPortModeOut, &ArtNetNode::SetSettingsNewPortModeOut}}},
    {&ArtNetNode::GetSettingsNewRdmDiscoveryPeriod, &ArtNetNode::SetSettingsNewRdmDiscoveryPeriod},
    {&ArtNetNode::GetSettingsNewRdmPacketSpacing, &ArtNetNode::SetSettingsNewRdmPacketSpacing},
    {&ArtNetNode::GetSettingsNewRecallSnapshot, &ArtNetNode::SetSettingsNewRecallSnapshot},
    {&ArtNetNode::GetSettingsNewUniverse, &ArtNetNode::SetSettingsNewUniverse},
};

const std::array<DmxPortBinding::Choice, 4> DmxPortBinding::kFailSafe{{
    {&ArtNetNode::GetSettingsNewFailSafeHold, &ArtNetNode::SetSettingsNewFailSafeHold},
    {&ArtNetNode::GetSettingsNewFailSafeZero, &ArtNetNode::SetSettingsNewFailSafeZero},
    {&ArtNetNode::GetSettingsNewFailSafeFull, &ArtNetNode::SetSettingsNewFailSafeFull},
    {&ArtNetNode::GetSettingsNewFailSafeSnapshot, &ArtNetNode::SetSettingsNewFailSafeSnapshot},
}};

DmxPortBinding::DmxPortBinding(const discovery::Outlets& window, int port, QColor neutral,
                               QObject* parent)
    : QObject(parent), m_port(port), m_neutral(neutral) {
    OutletFinder outlets(window);
    auto button = [&](const char* base, const char* tail = "") {
        return find<QAbstractButton>(outlets, base, tail);
    };
    auto slider = [&](const char* base) { return find<QSlider>(outlets, base); };
    auto field = [&](const char* base, const char* tail = "") {
        return find<QLineEdit>(outlets, base, tail);
    };
    auto widget = [&](const char* base, const char* tail = "") {
        return find<QWidget>(outlets, base, tail);
    };

    m_view = widget("port", "View");
    m_portMode = {button("portModeArtnetIn"), button("portModeSACNIn"), button("portModeOut")};
    m_universe = field("universe", "Text");
    m_display = PortAddressDisplay(outlets, outletName("net"), outletName("subNet"),
                                   outletName("uni"));
    m_mergeMode = {button("mergeModeHtp"), button("mergeModeLtp")};
    m_mergeModeTimeoutAll = button("mergeModeTimeoutAll");
    m_updateRate = slider("updateRate");
    m_updateRateValue = widget("updateRate", "Value");
    m_discovery = slider("rdmDiscoveryPeriod");
    m_discoveryValue = widget("rdmDiscoveryPeriod", "Value");
    m_discoveryLabel = widget("rdmDiscoveryPeriod", "Label");
    m_spacing = slider("rdmPacketSpacing");
    m_spacingValue = widget("rdmPacketSpacing", "Value");
    m_spacingLabel = widget("rdmPacketSpacing", "Label");
    m_rdmSettingsBox = widget("dmxOutRdmSettings");
    m_recallSnapshot = button("recallSnapshot");
    m_dmxInFullFrame = button("dmxInFullFrame");
    m_dmxOutFullFrame = button("dmxOutFullFrame");
    m_channelOffset = field("channelOffset");
    m_unicastIP = field("unicastIP");
    m_unicastIPLabel = widget("unicastIP", "Label");
    m_failSafe = {button("holdLast"), button("outputsZero"), button("outputsFull"),
                  button("snapshotScene")};
    const bool hasThreshold = port == 1 || port == kPortA;
    m_threshold = hasThreshold ? slider("artnetBroadcastThreshold") : nullptr;
    m_thresholdValue = hasThreshold ? widget("artnetBroadcastThreshold", "Value") : nullptr;
    auto* plus = button("rdmDiscoveryPeriod", "Plus");
    auto* minus = button("rdmDiscoveryPeriod", "Minus");
    m_missing = outlets.missing();

    for (QAbstractButton* mode : m_portMode) {
        if (mode) connect(mode, &QAbstractButton::clicked, this, &DmxPortBinding::portMode);
    }
    if (m_updateRate) {
        connect(m_updateRate, &QSlider::valueChanged, this, &DmxPortBinding::updateRateAction);
    }
    if (m_discovery) {
        connect(m_discovery, &QSlider::valueChanged, this,
                &DmxPortBinding::rdmDiscoveryPeriodAction);
    }
    if (m_spacing) {
        connect(m_spacing, &QSlider::valueChanged, this, &DmxPortBinding::rdmPacketSpacingAction);
    }
    if (m_threshold) {
        connect(m_threshold, &QSlider::valueChanged, this,
                [this] { artnetBroadcastThresholdChange(m_threshold); });
    }
    // Only the DMX copy writes a typed threshold back to its slider.
    auto* typedThreshold = qobject_cast<QLineEdit*>(m_thresholdValue);
    if (typedThreshold && port != kPortA) {
        connect(typedThreshold, &QLineEdit::editingFinished, this,
                [this, typedThreshold] { artnetBroadcastThresholdChange(typedThreshold); });
    }
    if (plus) {
        connect(plus, &QAbstractButton::clicked, this, &DmxPortBinding::rdmDiscoveryPeriodPlus);
    }
    if (minus) {
        connect(minus, &QAbstractButton::clicked, this, &DmxPortBinding::rdmDiscoveryPeriodMinus);
    }
    if (m_dmxInFullFrame) {
        connect(m_dmxInFullFrame, &QAbstractButton::clicked, this,
                &DmxPortBinding::dmxInFullFrameAction);
    }
    if (m_dmxOutFullFrame) {
        connect(m_dmxOutFullFrame, &QAbstractButton::clicked, this,
                &DmxPortBinding::dmxOutFullFrameAction);
    }
}

QString DmxPortBinding::outletName(const QString& base, const QString& tail) const {
    if (m_port == kPortA) {
        return QStringLiteral("voxir") + base.left(1).toUpper() + base.mid(1) +
               QStringLiteral("1") + tail;
    }
    return base + QString::number(m_port) + tail;
}

// ---- Fill ---------------------------------------------------------------------

void DmxPortBinding::fillLegacy(ArtNetNode& node) {
    // Steps 1 to 7 only: the legacy record has no full-frame, channel-offset,
    // unicast or fail-safe fields, and the port-mode rule is not run.
    fillCommon(node, kLegacy);
}

void DmxPortBinding::fillSettingsNew(ArtNetNode& node) {
    const int p = recordPort();
    fillCommon(node, kSettingsNew);
    // 8. Full frame, both boxes.
    const bool fullFrame = node.GetSettingsNewFullFrame(p);
    setOn(m_dmxOutFullFrame, fullFrame);
    setOn(m_dmxInFullFrame, fullFrame);
    // 9. Channel offset and unicast address.
    setControlText(m_channelOffset, QString::number(node.GetSettingsNewChannelOffset(p)));
    setControlText(m_unicastIP, QString::fromStdString(node.GetSettingsNewSingleIP(p)));
    // 10. Fail-safe.
    fillChoices(node, m_failSafe, kFailSafe);
    // 11. Port-mode rule.
    portMode();
}

void DmxPortBinding::fillCommon(ArtNetNode& node, const Record& record) {
    const int p = recordPort();
    // 1. Update rate.
    setSliderValue(m_updateRate, (node.*record.updateRate.get)(p), kUpdateRateMin,
                   kUpdateRateMax);
    updateRateAction();
    // 2. Node-wide broadcast threshold (port 1 and port A).
    if (m_threshold) {
        setSliderValue(m_threshold, (node.*record.threshold)(), kThresholdMin, kThresholdMax);
        artnetBroadcastThresholdChange(m_threshold);
    }
    // 3. Merge mode, 4. port mode.
    fillChoices(node, m_mergeMode, record.mergeMode);
    setOn(m_mergeModeTimeoutAll, (node.*record.timeoutAll.get)(p));
    fillChoices(node, m_portMode, record.portMode);
    // 5. Discovery period (or sACN priority) and packet spacing. The maximum
    // for the port's mode is set before the value, so that a slider left at
    // another port's maximum cannot clamp it.
    setSliderValue(m_discovery, (node.*record.discovery.get)(p), kDiscoveryMin,
                   discoveryMaximum());
    rdmDiscoveryPeriodAction();
    setSliderValue(m_spacing, (node.*record.spacing.get)(p), kPacketSpacingMin,
                   kPacketSpacingMax);
    rdmPacketSpacingAction();
    // 6. Snapshot recall.
    setOn(m_recallSnapshot, (node.*record.recall.get)(p));
    // 7. Universe, one-based, neutral colour, port-address display.
    const int universe = (node.*record.universe.get)(p);
    setControlText(m_universe, QString::number(universe + 1));
    setBackground(m_universe, m_neutral);
    m_display.show(universe & 0x7FFF);
}

template <std::size_t N>
void DmxPortBinding::fillChoices(ArtNetNode& node, const std::array<QAbstractButton*, N>& buttons,
                                 const std::array<Choice, N>& choices) {
    for (std::size_t i = 0; i < N; ++i) setOn(buttons[i], (node.*choices[i].get)(recordPort()));
}

// ---- Collect ------------------------------------------------------------------

template <std::size_t N>
void DmxPortBinding::collectChoices(ArtNetNode& node,
                                    const std::array<QAbstractButton*, N>& buttons,
                                    const std::array<Choice, N>& choices) {
    for (std::size_t i = 0; i < N; ++i) {
        if (isOn(buttons[i])) (node.*choices[i].set)(recordPort());
    }
}

void DmxPortBinding::collectLegacy(ArtNetNode& node) {
    const Record& r = kLegacy;
    const int p = recordPort();
    (node.*r.updateRate.set)(p, controlInteger(m_updateRate));
    if (m_threshold) (node.*r.setThreshold)(controlInteger(m_threshold));
    collectChoices(node, m_mergeMode, r.mergeMode);
    (node.*r.timeoutAll.set)(p, isOn(m_mergeModeTimeoutAll));
    collectChoices(node, m_portMode, r.portMode);
    (node.*r.discovery.set)(p, controlInteger(m_discovery));
    (node.*r.spacing.set)(p, controlInteger(m_spacing));
    (node.*r.recall.set)(p, isOn(m_recallSnapshot));
    collectUniverse(node, r);
}

void DmxPortBinding::collectSettingsNew(ArtNetNode& node) {
    const Record& r = kSettingsNew;
    const int p = recordPort();
    (node.*r.updateRate.set)(p, controlInteger(m_updateRate));
    collectChoices(node, m_mergeMode, r.mergeMode);
    node.SetSettingsNewFullFrame(p, isOn(m_dmxOutFullFrame));
    if (m_threshold) (node.*r.setThreshold)(controlInteger(m_threshold));
    // Text that is no IPv4 address leaves the stored address unchanged.
    node.SetSettingsNewSingleIP(p, controlText(m_unicastIP).toStdString());
    (node.*r.discovery.set)(p, controlInteger(m_discovery));
    (node.*r.spacing.set)(p, controlInteger(m_spacing));
    collectChoices(node, m_portMode, r.portMode);
    (node.*r.timeoutAll.set)(p, isOn(m_mergeModeTimeoutAll));
    const int offset = controlInteger(m_channelOffset);
    node.SetSettingsNewChannelOffset(
        p, offset >= kChannelOffsetMin && offset <= kChannelOffsetMax ? offset
                                                                      : kChannelOffsetFallback);
    collectChoices(node, m_failSafe, kFailSafe);
    (node.*r.recall.set)(p, isOn(m_recallSnapshot));
    collectUniverse(node, r);
}

void DmxPortBinding::collectUniverse(ArtNetNode& node, const Record& record) {
    const int v = controlInteger(m_universe);
    (node.*record.universe.set)(recordPort(), v >= kUniverseMin && v <= kUniverseMax ? v - 1 : 0);
}

// ---- Actions ------------------------------------------------------------------

bool DmxPortBinding::sacnInput() const { return isOn(m_portMode[1]); }

int DmxPortBinding::discoveryMaximum() const {
    return sacnInput() ? kDiscoveryMaxPriority : kDiscoveryMaxPeriod;
}

void DmxPortBinding::portMode() {
    if (m_discovery) {
        if (sacnInput()) {
            if (m_discovery->value() > kDiscoveryMaxPriority) {
                m_discovery->setValue(kSacnPriorityFallback);
            }
            m_discovery->setMaximum(kDiscoveryMaxPriority);
        } else {
            // A period above the maximum (stored so by the node) is kept.
            m_discovery->setMaximum(std::max(kDiscoveryMaxPeriod, m_discovery->value()));
        }
    }
    const bool sacn = sacnInput();
    setControlText(m_discoveryLabel,
                   sacn ? QStringLiteral("sACN Priority:") : QStringLiteral("Discovery Period:"));
    setShown(m_spacing, !sacn);
    setShown(m_spacingLabel, !sacn);
    setShown(m_spacingValue, !sacn);
    setControlText(m_rdmSettingsBox, sacn ? QStringLiteral("DMX-IN sACN Priority")
                                          : QStringLiteral("DMX-OUT RDM Settings"));
    rdmDiscoveryPeriodAction();
    const bool output = isOn(m_portMode[2]);
    setShown(m_unicastIP, !output);
    setShown(m_unicastIPLabel, !output);
}

void DmxPortBinding::updateRateAction() {
    setControlText(m_updateRateValue,
                   QString::asprintf("%luHz", static_cast<unsigned long>(controlInteger(m_updateRate))));
}

void DmxPortBinding::rdmDiscoveryPeriodAction() {
    const auto value = static_cast<unsigned long>(controlInteger(m_discovery));
    setControlText(m_discoveryValue, sacnInput() ? QString::asprintf("%lu", value)
                                                 : QString::asprintf("%lus", value));
}

void DmxPortBinding::rdmPacketSpacingAction() {
    setControlText(m_spacingValue, QString::asprintf("%.2fs", controlInteger(m_spacing) / 20.0));
}

void DmxPortBinding::artnetBroadcastThresholdChange(const QObject* sender) {
    const int value = controlInteger(sender);
    setControlText(m_thresholdValue, QString::number(value));
    if (m_port != kPortA && m_threshold) m_threshold->setValue(value);
}

void DmxPortBinding::rdmDiscoveryPeriodPlus() {
    if (!m_discovery) return;
    if (static_cast<double>(m_discovery->value()) < static_cast<double>(m_discovery->maximum())) {
        m_discovery->setValue(m_discovery->value() + 1);
        rdmDiscoveryPeriodAction();
    }
}

void DmxPortBinding::rdmDiscoveryPeriodMinus() {
    if (!m_discovery) return;
    if (static_cast<double>(m_discovery->value()) > static_cast<double>(m_discovery->minimum())) {
        m_discovery->setValue(m_discovery->value() - 1);
        rdmDiscoveryPeriodAction();
    }
}

void DmxPortBinding::dmxInFullFrameAction() { setOn(m_dmxOutFullFrame, isOn(m_dmxInFullFrame)); }

void DmxPortBinding::dmxOutFullFrameAction() { setOn(m_dmxInFullFrame, isOn(m_dmxOutFullFrame)); }

}  // namespace zeph::panels
