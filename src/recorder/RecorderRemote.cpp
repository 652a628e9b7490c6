#include "RecorderRemote.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPalette>

#include "discovery/QtText.h"

namespace zeph::recorder {

using discovery::qs;
using protocol::ArtNetNode;

QString RecorderRemote::outlet(const char* name, Copy copy) {
    const QString base = QString::fromLatin1(name);
    return copy == Copy::Voxir ? discovery::voxirTwin(base) : base;
}

RecorderRemote::RecorderRemote(discovery::Discovery& discovery, discovery::Controls& controls,
                               QObject* parent)
    : QObject(parent), m_discovery(discovery), m_controls(controls) {
    connectCopy(Copy::Dmx);
    connectCopy(Copy::Voxir);
    // One each, serving both copies.
    const std::pair<const char*, void (RecorderRemote::*)()> shared[] = {
        {"stop", &RecorderRemote::stopAction},
        {"freeSpace", &RecorderRemote::freeSpaceAction},
        {"checkClock", &RecorderRemote::checkClockAction},
        {"ntpUpdate", &RecorderRemote::ntpUpdateAction},
    };
    for (const auto& [name, action] : shared) {
        for (Copy copy : {Copy::Dmx, Copy::Voxir}) {
            // A copy without a button of its own uses the other's.
            auto* button = m_controls.root()->findChild<QAbstractButton*>(outlet(name, copy));
            if (button) connect(button, &QAbstractButton::clicked, this, action);
        }
    }
}

void RecorderRemote::connectCopy(Copy copy) {
    const auto button = [&](const char* name, auto action) {
        if (auto* b = m_controls.get<QAbstractButton>(outlet(name, copy)))
            connect(b, &QAbstractButton::clicked, this, [this, action, copy] {
                (this->*action)(copy);
            });
    };
    button("play", &RecorderRemote::play);
    button("record", &RecorderRemote::record);
    button("updateShow", &RecorderRemote::updateShow);
    button("deleteShow", &RecorderRemote::deleteShow);
    if (auto* box = m_controls.get<QAbstractButton>(outlet("recordButtonEnable", copy)))
        connect(box, &QAbstractButton::toggled, this, [this, copy] { recordButtonEnable(copy); });
    if (auto* selector = m_controls.get<QComboBox>(outlet("showSelector", copy)))
        connect(selector, &QComboBox::activated, this, [this, copy] { showChosen(copy); });
    recordButtonEnable(copy);
}

// ---- Destinations and sends -----------------------------------------------------

RecorderRemote::Copy RecorderRemote::visibleCopy() const {
    return m_discovery.pixelSetShown() ? Copy::Voxir : Copy::Dmx;
}

QString RecorderRemote::ControlsDestinationIP() const {
    return controlsDestinationIP(visibleCopy());
}

QString RecorderRemote::controlsDestinationIP(Copy copy) const {
    if (m_controls.isChecked(outlet("controlBroadcast", copy))) return m_discovery.selectedBroadcast();
    const ArtNetNode* node = m_discovery.selectedNode();
    return node ? qs(node->GetIPAddress()) : QString();
}

void RecorderRemote::sendTo(const TriggerCommand& command, const QString& host) {
    m_discovery.send(ArtNetNode().CreateArtTriggerPacket(command.key, command.subKey, command.text),
                     host);
}

void RecorderRemote::sendToNode(const TriggerCommand& command) {
    if (const ArtNetNode* node = m_discovery.selectedNode()) sendTo(command, qs(node->GetIPAddress()));
}

void RecorderRemote::setRecordTint(const QString& name, bool recording) {
    auto* button = m_controls.get<QAbstractButton>(name);
    if (!button) return;
    if (recording) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, Qt::red);
        button->setPalette(palette);
    } else {
        button->setPalette(QPalette());
    }
}

// ---- Transport ------------------------------------------------------------------

void RecorderRemote::selectShowAndSend(Copy copy, const TriggerCommand& transport) {
    const QString destination = controlsDestinationIP(copy);
    m_discovery.send(ArtNetNode().CreateArtPoll(), destination);
    sendTo(command::selectShow(m_controls.currentIndex(outlet("showSelector", copy))), destination);
    sendTo(transport, destination);
}

void RecorderRemote::play(Copy copy) { selectShowAndSend(copy, command::play()); }

void RecorderRemote::record(Copy copy) {
    selectShowAndSend(copy, command::record());
    setRecordTint(outlet("record", copy), true);
}

void RecorderRemote::stopAction() {
    const QString destination = ControlsDestinationIP();
    m_discovery.send(ArtNetNode().CreateArtPoll(), destination);
    sendTo(command::stop(), destination);
    setRecordTint(QStringLiteral("record"), false);
    setRecordTint(QStringLiteral("recordVoxir"), false);
}

void RecorderRemote::recordButtonEnable(Copy copy) {
    m_controls.setEnabled(outlet("record", copy),
                          m_controls.isChecked(outlet("recordButtonEnable", copy)));
}

// ---- Show data ------------------------------------------------------------------

void RecorderRemote::showChosen(Copy copy) {
    m_controls.setText(outlet("showDescription", copy), QString());
    m_controls.setText(outlet("masterScript", copy), QString());
    m_controls.setText(outlet("captureFileSize", copy), QString());
    m_controls.setCurrentIndex(outlet("nextShowSelector", copy), 0);
    m_discovery.PollSelectedNode();

    const int show = m_controls.currentIndex(outlet("showSelector", copy));
    if (show < 0) return;
    sendToNode(command::readScriptOrFollowOn(show));
    sendToNode(command::readDescription(show));
    if (show > 0) sendToNode(command::readSize(show));
}

void RecorderRemote::updateShow(Copy copy) {
    m_discovery.PollSelectedNode();
    const int show = m_controls.currentIndex(outlet("showSelector", copy));
    if (show < 0) return;
    if (show == 0) {
        sendToNode(command::writeMasterScript(m_controls.text(outlet("masterScript", copy)).toStdString()));
    } else {
        sendToNode(command::writeFollowOn(show, m_controls.currentIndex(outlet("nextShowSelector", copy))));
    }
    sendToNode(command::writeDescription(show, m_controls.text(outlet("showDescription", copy)).toStdString()));
}

void RecorderRemote::deleteShow(Copy copy) {
    const int show = m_controls.currentIndex(outlet("showSelector", copy));
    // Nothing to confirm when no show is chosen or there is no node to tell.
    if (show < 0 || !m_discovery.selectedNode()) return;
    discovery::Alerts& alerts = m_discovery.alerts();
    if (show > 0) {
        if (!alerts.confirm(QStringLiteral("Delete Show"),
                            QStringLiteral("Confirm Delete Show %1").arg(show)))
            return;
        m_discovery.PollSelectedNode();
        sendToNode(command::deleteShow(show));
        return;
    }
    if (!alerts.confirm(QStringLiteral("Delete Master Script"),
                        QStringLiteral("Confirm Delete Master Script")))
        return;
    m_discovery.PollSelectedNode();
    sendToNode(command::deleteMasterScript());
}

// ---- Node status ----------------------------------------------------------------

void RecorderRemote::freeSpaceAction() {
    m_discovery.PollSelectedNode();
    sendToNode(command::readFreeSpace());
    sendToNode(command::readVolume());
}

void RecorderRemote::checkClockAction() {
    m_discovery.PollSelectedNode();
    sendToNode(command::readClock());
}

void RecorderRemote::ntpUpdateAction() {
    m_discovery.PollSelectedNode();
    sendToNode(command::ntpUpdate());
}

// ---- Replies --------------------------------------------------------------------

void RecorderRemote::inputArtTrigger(ArtNetNode& trigger) {
    const std::string data = trigger.GetArtTriggerData();
    apply(decodeTriggerReply(trigger.GetArtTriggerKey(), trigger.GetArtTriggerSubkey(), data));
}

void RecorderRemote::apply(const TriggerReply& reply) {
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"clockValue", &reply.clock},
        {"freeSpaceValue", &reply.freeSpace},
        {"volumeValue", &reply.volume},
        {"showDescription", &reply.showDescription},
        {"masterScript", &reply.masterScript},
        {"captureFileSize", &reply.captureFileSize},
    };
    if (reply.enableDisableControls) m_discovery.EnableDisableControls(*reply.enableDisableControls);
    for (Copy copy : {Copy::Dmx, Copy::Voxir}) {
        for (const auto& [name, value] : texts)
            if (*value) m_controls.setText(outlet(name, copy), qs(**value));
        if (reply.nextShowIndex)
            m_controls.setCurrentIndex(outlet("nextShowSelector", copy), *reply.nextShowIndex);
    }
}

}  // namespace zeph::recorder
