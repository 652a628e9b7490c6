/*
 * Turns clicks on either copy of the recorder controls into ArtTrigger commands and writes decoded
 * replies back into both copies. Play, record and stop go to the destination the controls choose,
 * which may be a broadcast address; show data and status requests go to a single node through
 * sendToNode. A poll is sent ahead of the commands of an action. Nothing here waits for an answer:
 * replies come in later through inputArtTrigger, and apply fills in whatever values they carry.
 */
#include "RecorderRemote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "discovery/QtText.h"
#include "panels/ControlValues.h"
#include "panels/RecorderControlsPanel.h"

namespace zeph::recorder {

using discovery::qs;
using panels::PanelCopy;
using panels::RecorderControlsPanel;
using protocol::ArtNetNode;

// The discovery object and both panels are kept by reference, so they must live as long as this
// object is used.
RecorderRemote::RecorderRemote(discovery::Discovery& discovery, RecorderControlsPanel& dmx,
                               RecorderControlsPanel& voxir, QObject* parent)
    : QObject(parent), m_discovery(discovery), m_dmx(dmx), m_voxir(voxir) {
    connectCopy(PanelCopy::Dmx);
    connectCopy(PanelCopy::Voxir);
    // One action each, serving both copies: either copy's button triggers it.
    const std::pair<QPushButton* RecorderControlsPanel::*, void (RecorderRemote::*)()> shared[] = {
        {&RecorderControlsPanel::stop, &RecorderRemote::stopAction},
        {&RecorderControlsPanel::freeSpace, &RecorderRemote::freeSpaceAction},
        {&RecorderControlsPanel::checkClock, &RecorderRemote::checkClockAction},
        {&RecorderControlsPanel::ntpUpdate, &RecorderRemote::ntpUpdateAction},
    };
    // These actions take no copy argument, so the handler cannot tell which button was clicked;
    // stopAction asks visibleCopy() instead.
    for (const auto& [button, action] : shared) {
        for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir})
            connect(panel(copy).*button, &QAbstractButton::clicked, this, action);
    }
}

RecorderControlsPanel& RecorderRemote::panel(PanelCopy copy) const {
    return copy == PanelCopy::Voxir ? m_voxir : m_dmx;
}

void RecorderRemote::connectCopy(PanelCopy copy) {
    RecorderControlsPanel& controls = panel(copy);
    const auto button = [&](QAbstractButton* b, auto action) {
        // Action and copy are captured by value because the connection outlives this call;
        // capturing by reference would leave them dangling.
        connect(b, &QAbstractButton::clicked, this, [this, action, copy] { (this->*action)(copy); });
    };
    button(controls.play, &RecorderRemote::play);
    button(controls.record, &RecorderRemote::record);
    button(controls.updateShow, &RecorderRemote::updateShow);
    button(controls.deleteShow, &RecorderRemote::deleteShow);
    connect(controls.recordButtonEnable, &QAbstractButton::toggled, this,
            [this, copy] { recordButtonEnable(copy); });
    // activated comes only from the user's choice, also when the same show is picked again, so an
    // index set by code does not clear the fields or send requests.
    connect(controls.showSelector, &QComboBox::activated, this, [this, copy] { showChosen(copy); });
    // toggled reports changes only, so the check box's initial state has to be applied once here.
    recordButtonEnable(copy);
}

// ---- Destinations and sends -----------------------------------------------------

PanelCopy RecorderRemote::visibleCopy() const {
    return m_discovery.pixelSetShown() ? PanelCopy::Voxir : PanelCopy::Dmx;
}

QString RecorderRemote::ControlsDestinationIP() const {
    return controlsDestinationIP(visibleCopy());
}

QString RecorderRemote::controlsDestinationIP(PanelCopy copy) const {
    // Broadcast is tested first and therefore works with no node selected.
    if (panel(copy).controlBroadcast->isChecked()) return m_discovery.selectedBroadcast();
    const ArtNetNode* node = m_discovery.selectedNode();
    return node ? qs(node->GetIPAddress()) : QString();
}

bool RecorderRemote::sendTo(const TriggerCommand& command, const QString& host) {
    return m_discovery.send(
        ArtNetNode().CreateArtTriggerPacket(command.key, command.subKey, command.text), host);
}

bool RecorderRemote::sendToNode(const TriggerCommand& command) {
    const ArtNetNode* node = m_discovery.commandNode();
    // Without a command node nothing is sent and the result is false, which keeps callers from
    // reporting success.
    return node && sendTo(command, qs(node->GetIPAddress()));
}

void RecorderRemote::showSent(const QString& what, const QString& destination) {
    const ArtNetNode* node = m_discovery.selectedNode();
    // The order of the tests matters: empty means nobody to send to, the selected node's own
    // address means that node, and any other address is reported as a broadcast.
    if (destination.isEmpty()) {
        m_discovery.showOutcome(QStringLiteral("%1 not sent: no node is selected").arg(what));
    } else if (node && destination == qs(node->GetIPAddress())) {
        m_discovery.showOutcome(QStringLiteral("%1 sent to %2").arg(what, discovery::nodeName(*node)));
    } else {
        m_discovery.showOutcome(QStringLiteral("%1 sent to every node (%2)").arg(what, destination));
    }
}

void RecorderRemote::setRecordTint(QAbstractButton* button, bool recording) {
    if (recording) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, Qt::red);
        button->setPalette(palette);
    } else {
        // An empty palette drops the button's own colours, so it takes them from its parent or the
        // application again.
        button->setPalette(QPalette());
    }
}

// ---- Transport ------------------------------------------------------------------

void RecorderRemote::selectShowAndSend(PanelCopy copy, const TriggerCommand& transport,
                                       const QString& what) {
    const QString destination = controlsDestinationIP(copy);
    m_discovery.send(ArtNetNode().CreateArtPoll(), destination);
    const int show = panel(copy).showSelector->currentIndex();
    // An empty destination still goes to showSent, which words the "not sent" outcome.
    if (destination.isEmpty()) return showSent(what, destination);
    // The show must be selected before the transport command that acts on it. With entry 3 chosen,
    // selectShow(3) goes first, then play or record; if the selection is not sent, the transport
    // command is held back too and no success is shown.
    if (sendTo(command::selectShow(show), destination) && sendTo(transport, destination))
        showSent(QStringLiteral("%1 of %2").arg(what, panel(copy).showSelector->currentText()),
                 destination);
}

void RecorderRemote::play(PanelCopy copy) {
    selectShowAndSend(copy, command::play(), QStringLiteral("Play"));
}

void RecorderRemote::record(PanelCopy copy) {
    selectShowAndSend(copy, command::record(), QStringLiteral("Record"));
    setRecordTint(panel(copy).record, true);
}

void RecorderRemote::stopAction() {
    const QString destination = ControlsDestinationIP();
    m_discovery.send(ArtNetNode().CreateArtPoll(), destination);
    // An empty destination skips the send but still reaches showSent; a send that fails leaves the
    // status line alone.
    if (destination.isEmpty() || sendTo(command::stop(), destination))
        showSent(QStringLiteral("Stop"), destination);
    // Recording may have been started from either copy, so both buttons lose their tint.
    setRecordTint(m_dmx.record, false);
    setRecordTint(m_voxir.record, false);
}

void RecorderRemote::recordButtonEnable(PanelCopy copy) {
    const RecorderControlsPanel& controls = panel(copy);
    panels::setOffered(controls.record, controls.recordButtonEnable->isChecked());
}

// ---- Show data ------------------------------------------------------------------

void RecorderRemote::showChosen(PanelCopy copy) {
    const RecorderControlsPanel& controls = panel(copy);
    // The fields are cleared before anything is requested, so the previous show's values do not
    // stand beside the new selection while replies are pending. A value that never arrives stays
    // blank.
    panels::setText(controls.showDescription, QString());
    panels::setText(controls.masterScript, QString());
    panels::setText(controls.captureFileSize, QString());
    controls.nextShowSelector->setCurrentIndex(0);
    m_discovery.PollSelectedNode();

    const int show = controls.showSelector->currentIndex();
    // The combo box gives -1 when nothing is chosen; the fields are then left cleared and no show
    // is requested.
    if (show < 0) return;
    sendToNode(command::readScriptOrFollowOn(show));
    sendToNode(command::readDescription(show));
    // Entry 0 is the master script, for which no size is requested.
    if (show > 0) sendToNode(command::readSize(show));
}

void RecorderRemote::updateShow(PanelCopy copy) {
    const RecorderControlsPanel& controls = panel(copy);
    m_discovery.PollSelectedNode();
    const int show = controls.showSelector->currentIndex();
    if (show < 0) return;
    // Entry 0 writes the master script text, any other entry its follow-on show: entry 3 with next
    // entry 5 sends writeFollowOn(3, 5).
    const bool first =
        show == 0
            ? sendToNode(command::writeMasterScript(controls.masterScript->toPlainText().toStdString()))
            : sendToNode(command::writeFollowOn(show, controls.nextShowSelector->currentIndex()));
    // The description is the left operand so that it is sent even when the first write failed;
    // success is shown only if both went out.
    if (sendToNode(command::writeDescription(show, controls.showDescription->text().toStdString())) &&
        first) {
        showSent(controls.showSelector->currentText(), nodeAddress());
    }
}

void RecorderRemote::deleteShow(PanelCopy copy) {
    // The index is read once, before the dialog, so the show named in the question is the one
    // deleted.
    const int show = panel(copy).showSelector->currentIndex();
    // Nothing to confirm when no show is chosen or there is no node to tell.
    if (show < 0 || !m_discovery.selectedNode()) return;
    discovery::Alerts& alerts = m_discovery.alerts();
    if (show > 0) {
        if (!alerts.confirm(QStringLiteral("Delete Show"),
                            QStringLiteral("Confirm Delete Show %1").arg(show)))
            return;
        // Polling waits for the confirmation, so declining sends nothing.
        m_discovery.PollSelectedNode();
        if (sendToNode(command::deleteShow(show)))
            showSent(QStringLiteral("Delete of Show %1").arg(show), nodeAddress());
        return;
    }
    // Only entry 0 gets here, as larger entries have returned above.
    if (!alerts.confirm(QStringLiteral("Delete Master Script"),
                        QStringLiteral("Confirm Delete Master Script")))
        return;
    m_discovery.PollSelectedNode();
    if (sendToNode(command::deleteMasterScript()))
        showSent(QStringLiteral("Delete of the master script"), nodeAddress());
}

// ---- Node status ----------------------------------------------------------------

void RecorderRemote::freeSpaceAction() {
    m_discovery.PollSelectedNode();
    // The volume is requested only if the free space request went out, and the status line needs
    // both.
    if (sendToNode(command::readFreeSpace()) && sendToNode(command::readVolume()))
        showSent(QStringLiteral("Free space and volume request"), nodeAddress());
}

void RecorderRemote::checkClockAction() {
    m_discovery.PollSelectedNode();
    if (sendToNode(command::readClock())) showSent(QStringLiteral("Clock request"), nodeAddress());
}

void RecorderRemote::ntpUpdateAction() {
    m_discovery.PollSelectedNode();
    if (sendToNode(command::ntpUpdate())) showSent(QStringLiteral("Clock update from NTP"), nodeAddress());
}

QString RecorderRemote::nodeAddress() const {
    const ArtNetNode* node = m_discovery.selectedNode();
    // Used for status texts: an empty result makes showSent say that no node is selected.
    return node ? qs(node->GetIPAddress()) : QString();
}

// ---- Replies --------------------------------------------------------------------

void RecorderRemote::inputArtTrigger(ArtNetNode& trigger) {
    const std::string data = trigger.GetArtTriggerData();
    apply(decodeTriggerReply(trigger.GetArtTriggerKey(), trigger.GetArtTriggerSubkey(), data));
}

void RecorderRemote::apply(const TriggerReply& reply) {
    const auto put = [](auto* control, const std::optional<std::string>& value) {
        // A value the reply lacks leaves its control untouched, so a reply with only the clock
        // does not wipe the description or the free space.
        if (value) panels::setText(control, qs(*value));
    };
    if (reply.enableDisableControls) m_discovery.EnableDisableControls(*reply.enableDisableControls);
    // Both copies are filled whichever one made the request, so they show the same values when the
    // view changes.
    for (PanelCopy copy : {PanelCopy::Dmx, PanelCopy::Voxir}) {
        const RecorderControlsPanel& controls = panel(copy);
        put(controls.clockValue, reply.clock);
        put(controls.freeSpaceValue, reply.freeSpace);
        put(controls.volumeValue, reply.volume);
        put(controls.showDescription, reply.showDescription);
        put(controls.masterScript, reply.masterScript);
        put(controls.captureFileSize, reply.captureFileSize);
        if (reply.nextShowIndex) controls.nextShowSelector->setCurrentIndex(*reply.nextShowIndex);
    }
}

}  // namespace zeph::recorder
