/*
 * Moves one DMX port's settings between an ArtNetNode record and the controls of a DmxPortPanel,
 * and keeps dependent texts, limits and visibility in step. Both fills run fillCommon for the
 * fields the two records share; the extended fill then adds its own and ends with portMode. The
 * signals connected in the constructor lead to the same action methods that the fills call
 * directly, so a value looks the same whether loaded or dragged. Collecting reads the controls
 * back into the node passed in. The binding keeps no values of its own: the panel's widgets are
 * its state.
 */
#include "panels/DmxPortBinding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

#include "panels/ControlValues.h"

namespace zeph::panels {

using protocol::ArtNetNode;
using protocol::DmxPortFields;
using protocol::DmxRecord;

namespace {
constexpr int kUniverseMin = 1, kUniverseMax = 63999;
// Both 0 and 511 are accepted; an offset outside them is stored as 1, not clamped to the nearer
// end.
constexpr int kChannelOffsetMin = 0, kChannelOffsetMax = 511, kChannelOffsetFallback = 1;
constexpr int kSacnPriorityFallback = 100;
using P = DmxPortPanel;
}  // namespace

// The panel is held by reference, so it has to outlive this object's use of it.
DmxPortBinding::DmxPortBinding(DmxPortPanel& panel, QObject* parent)
    : QObject(parent), m_panel(panel) {
    // clicked() comes from the user's click and not from a change of state in code, so loading a
    // record starts none of these actions. That is why fillSettingsNew calls portMode itself.
    const auto onClick = [this](QAbstractButton* button, void (DmxPortBinding::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    // valueChanged() also fires when code moves the slider, but not when the value stays the same.
    // The fills therefore call the text actions as well: a slider already at 40 would otherwise
    // leave its text unwritten.
    const auto onSlide = [this](QSlider* slider, auto action) {
        connect(slider, &QSlider::valueChanged, this, action);
    };
    for (QAbstractButton* mode : {m_panel.portModeArtnetIn, m_panel.portModeSACNIn, m_panel.portModeOut})
        onClick(mode, &DmxPortBinding::portMode);
    onClick(m_panel.rdmDiscoveryPeriodPlus, &DmxPortBinding::rdmDiscoveryPeriodPlus);
    onClick(m_panel.rdmDiscoveryPeriodMinus, &DmxPortBinding::rdmDiscoveryPeriodMinus);
    onClick(m_panel.dmxInFullFrame, &DmxPortBinding::dmxInFullFrameAction);
    onClick(m_panel.dmxOutFullFrame, &DmxPortBinding::dmxOutFullFrameAction);
    onSlide(m_panel.updateRate, &DmxPortBinding::updateRateAction);
    onSlide(m_panel.rdmDiscoveryPeriod, &DmxPortBinding::rdmDiscoveryPeriodAction);
    onSlide(m_panel.rdmPacketSpacing, &DmxPortBinding::rdmPacketSpacingAction);
    if (hasThreshold()) {
        QSlider* slider = m_panel.artnetBroadcastThreshold;
        onSlide(slider, [this, slider] { artnetBroadcastThresholdChange(slider); });
        // Only the DMX copy writes a typed threshold back to its slider.
        if (!m_panel.isPortA()) {
            QLineEdit* field = m_panel.artnetBroadcastThresholdValue;
            // editingFinished() waits for Enter or the loss of focus, so a half-typed number does
            // not move the slider.
            connect(field, &QLineEdit::editingFinished, this,
                    [this, field] { artnetBroadcastThresholdChange(field); });
        }
    }
}

// ---- Fill ---------------------------------------------------------------------

void DmxPortBinding::fillLegacy(ArtNetNode& node) {
    // Steps 1 to 7 only: the legacy record has no full-frame, channel-offset,
    // unicast or fail-safe fields, and the port-mode rule does not run.
    fillCommon(node.dmxPort(DmxRecord::Legacy, recordPort()));
}

void DmxPortBinding::fillSettingsNew(ArtNetNode& node) {
    const int p = recordPort();
    fillCommon(node.dmxPort(DmxRecord::SettingsNew, p));
    // 8. Full frame, both boxes.
    const bool fullFrame = node.GetSettingsNewFullFrame(p);
    // The record has one flag for both directions, so both boxes get it; the two click actions
    // keep them equal afterwards.
    setChecked(m_panel.dmxOutFullFrame, fullFrame);
    setChecked(m_panel.dmxInFullFrame, fullFrame);
    // 9. Channel offset as stored; unicast address.
    setText(m_panel.channelOffset, QString::number(node.GetSettingsNewChannelOffset(p)));
    setText(m_panel.unicastIP, QString::fromStdString(node.GetSettingsNewSingleIP(p)));
    // 10. Fail-safe.
    setChecked(m_panel.holdLast, node.GetSettingsNewFailSafeHold(p));
    setChecked(m_panel.outputsZero, node.GetSettingsNewFailSafeZero(p));
    setChecked(m_panel.outputsFull, node.GetSettingsNewFailSafeFull(p));
    setChecked(m_panel.snapshotScene, node.GetSettingsNewFailSafeSnapshot(p));
    // 11. Port-mode rule.
    portMode();
}

void DmxPortBinding::fillCommon(DmxPortFields fields) {
    // 1. Update rate.
    setSliderValue(m_panel.updateRate, fields.updateRate(), P::kUpdateRateMin, P::kUpdateRateMax);
    updateRateAction();
    // 2. Node-wide broadcast threshold (port 1 and port A).
    if (hasThreshold()) {
        setSliderValue(m_panel.artnetBroadcastThreshold, fields.broadcastThreshold(),
                       P::kThresholdMin, P::kThresholdMax);
        // Passing the slider as sender makes the number follow the slider, not the other way
        // round.
        artnetBroadcastThresholdChange(m_panel.artnetBroadcastThreshold);
    }
    // 3. Merge mode and time-out.
    setChecked(m_panel.mergeModeHtp, fields.mergeHtp());
    setChecked(m_panel.mergeModeLtp, fields.mergeLtp());
    setChecked(m_panel.mergeModeTimeoutAll, fields.timeoutAll());
    // 4. Port mode.
    setChecked(m_panel.portModeArtnetIn, fields.portModeArtNetIn());
    setChecked(m_panel.portModeSACNIn, fields.portModeSACNIn());
    setChecked(m_panel.portModeOut, fields.portModeOut());
    // 5. Discovery period (or sACN priority) and packet spacing. The maximum
    // for the port's mode is set before the value, so that a maximum left by
    // the previous node cannot clamp it.
    setSliderValue(m_panel.rdmDiscoveryPeriod, fields.rdmDiscoveryPeriod(), P::kDiscoveryMin,
                   discoveryMaximum());
    // Reads the mode buttons, so it depends on step 4 to choose between a plain priority and a
    // period in seconds.
    rdmDiscoveryPeriodAction();
    setSliderValue(m_panel.rdmPacketSpacing, fields.rdmPacketSpacing(), P::kPacketSpacingMin,
                   P::kPacketSpacingMax);
    rdmPacketSpacingAction();
    // 6. Snapshot recall.
    setChecked(m_panel.recallSnapshot, fields.recallSnapshot());
    // 7. Universe, one-based, neutral colour, port-address display.
    const int universe = fields.universe();
    setText(m_panel.universeText, QString::number(universe + 1));
    // Clears the colour that FieldValidation left after an earlier edit, since a loaded value is
    // not an edit.
    setBackground(m_panel.universeText, m_panel.neutralBackground());
    // The display takes 15 bits: a stored 32768, shown as 32769 in the text field, gives port
    // address 0.
    m_panel.portAddress.show(universe & 0x7FFF);
}

// ---- Collect ------------------------------------------------------------------

void DmxPortBinding::collectLegacy(ArtNetNode& node) {
    // fields is not handed back to the node afterwards, so its setters have to write into the
    // node's record directly.
    DmxPortFields fields = node.dmxPort(DmxRecord::Legacy, recordPort());
    fields.setUpdateRate(integerOf(m_panel.updateRate));
    if (hasThreshold()) fields.setBroadcastThreshold(integerOf(m_panel.artnetBroadcastThreshold));
    // The merge and mode setters take no value and are called just for the checked button. If no
    // button of a group is checked, the record keeps what it had.
    if (m_panel.mergeModeHtp->isChecked()) fields.setMergeHtp();
    if (m_panel.mergeModeLtp->isChecked()) fields.setMergeLtp();
    fields.setTimeoutAll(m_panel.mergeModeTimeoutAll->isChecked());
    if (m_panel.portModeArtnetIn->isChecked()) fields.setPortModeArtNetIn();
    if (m_panel.portModeSACNIn->isChecked()) fields.setPortModeSACNIn();
    if (m_panel.portModeOut->isChecked()) fields.setPortModeOut();
    // Written as the slider holds it, be it a period in seconds or an sACN priority; one record
    // field serves both.
    fields.setRdmDiscoveryPeriod(integerOf(m_panel.rdmDiscoveryPeriod));
    fields.setRdmPacketSpacing(integerOf(m_panel.rdmPacketSpacing));
    fields.setRecallSnapshot(m_panel.recallSnapshot->isChecked());
    collectUniverse(fields);
}

void DmxPortBinding::collectSettingsNew(ArtNetNode& node) {
    const int p = recordPort();
    DmxPortFields fields = node.dmxPort(DmxRecord::SettingsNew, p);
    fields.setUpdateRate(integerOf(m_panel.updateRate));
    if (m_panel.mergeModeHtp->isChecked()) fields.setMergeHtp();
    if (m_panel.mergeModeLtp->isChecked()) fields.setMergeLtp();
    // Reading the Out box alone is enough, because the fill and the click actions keep both boxes
    // equal.
    node.SetSettingsNewFullFrame(p, m_panel.dmxOutFullFrame->isChecked());
    if (hasThreshold()) fields.setBroadcastThreshold(integerOf(m_panel.artnetBroadcastThreshold));
    // Text that is no IPv4 address leaves the stored address unchanged.
    node.SetSettingsNewSingleIP(p, m_panel.unicastIP->text().toStdString());
    fields.setRdmDiscoveryPeriod(integerOf(m_panel.rdmDiscoveryPeriod));
    fields.setRdmPacketSpacing(integerOf(m_panel.rdmPacketSpacing));
    if (m_panel.portModeArtnetIn->isChecked()) fields.setPortModeArtNetIn();
    if (m_panel.portModeSACNIn->isChecked()) fields.setPortModeSACNIn();
    if (m_panel.portModeOut->isChecked()) fields.setPortModeOut();
    fields.setTimeoutAll(m_panel.mergeModeTimeoutAll->isChecked());
    const int offset = integerOf(m_panel.channelOffset);
    node.SetSettingsNewChannelOffset(
        p, offset >= kChannelOffsetMin && offset <= kChannelOffsetMax ? offset
                                                                      : kChannelOffsetFallback);
    // As with the mode buttons, a choice that is not checked writes nothing.
    if (m_panel.holdLast->isChecked()) node.SetSettingsNewFailSafeHold(p);
    if (m_panel.outputsZero->isChecked()) node.SetSettingsNewFailSafeZero(p);
    if (m_panel.outputsFull->isChecked()) node.SetSettingsNewFailSafeFull(p);
    if (m_panel.snapshotScene->isChecked()) node.SetSettingsNewFailSafeSnapshot(p);
    fields.setRecallSnapshot(m_panel.recallSnapshot->isChecked());
    collectUniverse(fields);
}

// Undoes the one-based display: 1 becomes 0 and 63999 becomes 63998. A number outside the range,
// such as 64000, is stored as 0, the first universe.
void DmxPortBinding::collectUniverse(DmxPortFields fields) {
    const int v = integerOf(m_panel.universeText);
    fields.setUniverse(v >= kUniverseMin && v <= kUniverseMax ? v - 1 : 0);
}

// ---- Actions ------------------------------------------------------------------

bool DmxPortBinding::sacnInput() const { return m_panel.portModeSACNIn->isChecked(); }

int DmxPortBinding::discoveryMaximum() const {
    return sacnInput() ? P::kDiscoveryMaxPriority : P::kDiscoveryMaxPeriod;
}

// Adapts the panel to the checked mode button. It has to run after the buttons and the discovery
// slider have their values; running it again changes nothing further.
void DmxPortBinding::portMode() {
    const bool sacn = sacnInput();
    QSlider* slider = m_panel.rdmDiscoveryPeriod;
    if (sacn) {
        // The value is replaced before the maximum is lowered, since setMaximum() would clamp it
        // first: a period of 600 becomes priority 100, not 200, while 150 stays 150.
        if (slider->value() > P::kDiscoveryMaxPriority) slider->setValue(kSacnPriorityFallback);
        slider->setMaximum(P::kDiscoveryMaxPriority);
    } else {
        // A period the node stored above the maximum is kept.
        slider->setMaximum(std::max(P::kDiscoveryMaxPeriod, slider->value()));
    }
    setText(m_panel.rdmDiscoveryPeriodLabel,
            sacn ? QStringLiteral("sACN Priority:") : QStringLiteral("Discovery Period:"));
    for (QWidget* spacing : std::initializer_list<QWidget*>{
             m_panel.rdmPacketSpacing, m_panel.rdmPacketSpacingLabel, m_panel.rdmPacketSpacingValue})
        spacing->setVisible(!sacn);
    setText(m_panel.dmxOutRdmSettings, sacn ? QStringLiteral("DMX-IN sACN Priority")
                                            : QStringLiteral("DMX-OUT RDM Settings"));
    // The unit depends on the mode as well as the value, so the text is rewritten even if the
    // slider did not move: 150s becomes 150.
    rdmDiscoveryPeriodAction();
    const bool output = m_panel.portModeOut->isChecked();
    // The address is the destination for an input port's data, so an output hides it. The text
    // stays in the hidden field and is still collected.
    m_panel.unicastIP->setVisible(!output);
    m_panel.unicastIPLabel->setVisible(!output);
}

void DmxPortBinding::updateRateAction() {
    const auto rate = static_cast<unsigned long>(integerOf(m_panel.updateRate));
    setText(m_panel.updateRateValue, QString::asprintf("%luHz", rate));
}

void DmxPortBinding::rdmDiscoveryPeriodAction() {
    const auto value = static_cast<unsigned long>(integerOf(m_panel.rdmDiscoveryPeriod));
    setText(m_panel.rdmDiscoveryPeriodValue, QString::asprintf(sacnInput() ? "%lu" : "%lus", value));
}

void DmxPortBinding::rdmPacketSpacingAction() {
    // The slider counts twentieths of a second: 7 shows 0.35s and 20 shows 1.00s.
    const int spacing = integerOf(m_panel.rdmPacketSpacing);
    setText(m_panel.rdmPacketSpacingValue, QString::asprintf("%.2fs", spacing / 20.0));
}

void DmxPortBinding::artnetBroadcastThresholdChange(QObject* sender) {
    if (!hasThreshold()) return;
    QSlider* slider = m_panel.artnetBroadcastThreshold;
    const int value = sender == slider ? integerOf(slider)
                                       : integerOf(m_panel.artnetBroadcastThresholdValue);
    setText(m_panel.artnetBroadcastThresholdValue, QString::number(value));
    if (m_panel.isPortA()) return;
    // A changed value emits valueChanged() and enters this method again with the slider as sender.
    // That second pass sets the same value, which emits nothing, so it ends there.
    slider->setValue(value);
}

void DmxPortBinding::rdmDiscoveryPeriodPlus() { stepDiscovery(+1); }

void DmxPortBinding::rdmDiscoveryPeriodMinus() { stepDiscovery(-1); }

// Moves by one within the slider's current limits, so plus stops at 200 for an sACN priority and
// otherwise at 600, or at a higher period the node had stored. At the end of the range nothing
// changes.
void DmxPortBinding::stepDiscovery(int step) {
    QSlider* slider = m_panel.rdmDiscoveryPeriod;
    const double value = slider->value();
    const bool room = step > 0 ? value < slider->maximum() : value > slider->minimum();
    if (!room) return;
    slider->setValue(slider->value() + step);
    rdmDiscoveryPeriodAction();
}

// Setting the other box from code emits no clicked(), so the two mirror actions do not call each
// other in a loop.
void DmxPortBinding::dmxInFullFrameAction() {
    setChecked(m_panel.dmxOutFullFrame, m_panel.dmxInFullFrame->isChecked());
}

void DmxPortBinding::dmxOutFullFrameAction() {
    setChecked(m_panel.dmxInFullFrame, m_panel.dmxOutFullFrame->isChecked());
}

}  // namespace zeph::panels
