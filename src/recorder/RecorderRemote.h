#pragma once
// The recorder remote control, bound to its two copies of controls: the
// DMX-node copy and the pixel-controller copy.

#include <QObject>
#include <QString>

#include "TriggerLanguage.h"
#include "discovery/Discovery.h"

class QAbstractButton;

namespace zeph::panels {
class RecorderControlsPanel;
}  // namespace zeph::panels

namespace zeph::recorder {

class RecorderRemote : public QObject {
    Q_OBJECT
public:
    enum class Copy { Dmx, Voxir };

    // Connects the buttons, selectors and check boxes of both copies.
    RecorderRemote(discovery::Discovery& discovery, panels::RecorderControlsPanel& dmx,
                   panels::RecorderControlsPanel& voxir, QObject* parent = nullptr);

    void playAction() { play(Copy::Dmx); }
    void playVoxirAction() { play(Copy::Voxir); }
    void recordAction() { record(Copy::Dmx); }
    void recordVoxirAction() { record(Copy::Voxir); }
    // Serves both copies: follows the copy of the panel set on view.
    void stopAction();
    void showSelectorAction() { showChosen(Copy::Dmx); }
    void showSelectorVoxirAction() { showChosen(Copy::Voxir); }
    void updateShowAction() { updateShow(Copy::Dmx); }
    void updateShowVoxirAction() { updateShow(Copy::Voxir); }
    void deleteShowAction() { deleteShow(Copy::Dmx); }
    void deleteShowVoxirAction() { deleteShow(Copy::Voxir); }
    void freeSpaceAction();
    void checkClockAction();
    void ntpUpdateAction();
    void recordButtonEnableAction() { recordButtonEnable(Copy::Dmx); }
    void recordButtonEnableVoxirAction() { recordButtonEnable(Copy::Voxir); }
    // The destination radios are read when needed.
    void controlsScopeGroup() {}
    void controlsScopeGroupVoxir() {}

    // Play, record and stop go here: the selected interface's broadcast
    // address when the copy's controlBroadcast is on, else the selected node
    // (empty when there is none).
    QString ControlsDestinationIP() const;
    QString controlsDestinationIP(Copy copy) const;

    // The reply decoder: applies a received trigger to both copies.
    void inputArtTrigger(protocol::ArtNetNode& trigger);
    void apply(const TriggerReply& reply);

    Copy visibleCopy() const;

private:
    panels::RecorderControlsPanel& panel(Copy copy) const;
    void play(Copy copy);
    void record(Copy copy);
    void showChosen(Copy copy);
    void updateShow(Copy copy);
    void deleteShow(Copy copy);
    void recordButtonEnable(Copy copy);
    void selectShowAndSend(Copy copy, const TriggerCommand& transport, const QString& what);
    // The selected node's address; empty when none is selected.
    QString nodeAddress() const;
    // True when the command went out (to the selected node: when there is one).
    bool sendToNode(const TriggerCommand& command);
    bool sendTo(const TriggerCommand& command, const QString& host);
    // The status line: `what` went to destination (the selected node, or
    // every node by broadcast); an empty destination had nobody to go to.
    void showSent(const QString& what, const QString& destination);
    static void setRecordTint(QAbstractButton* button, bool recording);
    void connectCopy(Copy copy);

    discovery::Discovery& m_discovery;
    panels::RecorderControlsPanel& m_dmx;
    panels::RecorderControlsPanel& m_voxir;
};

}  // namespace zeph::recorder
