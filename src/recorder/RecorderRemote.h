#pragma once
// The recorder remote control, bound to its two copies of controls: the
// DMX-node copy and the pixel-controller copy.

#include <QObject>
#include <QString>

#include "TriggerLanguage.h"
#include "discovery/Discovery.h"
#include "panels/PanelWidgets.h"

class QAbstractButton;

namespace zeph::panels {
class RecorderControlsPanel;
}  // namespace zeph::panels

namespace zeph::recorder {

class RecorderRemote : public QObject {
    Q_OBJECT
public:
    // Connects the buttons, selectors and check boxes of both copies.
    RecorderRemote(discovery::Discovery& discovery, panels::RecorderControlsPanel& dmx,
                   panels::RecorderControlsPanel& voxir, QObject* parent = nullptr);

    void playAction() { play(panels::PanelCopy::Dmx); }
    void playVoxirAction() { play(panels::PanelCopy::Voxir); }
    void recordAction() { record(panels::PanelCopy::Dmx); }
    void recordVoxirAction() { record(panels::PanelCopy::Voxir); }
    // Serves both copies: follows the copy of the panel set on view.
    void stopAction();
    void showSelectorAction() { showChosen(panels::PanelCopy::Dmx); }
    void showSelectorVoxirAction() { showChosen(panels::PanelCopy::Voxir); }
    void updateShowAction() { updateShow(panels::PanelCopy::Dmx); }
    void updateShowVoxirAction() { updateShow(panels::PanelCopy::Voxir); }
    void deleteShowAction() { deleteShow(panels::PanelCopy::Dmx); }
    void deleteShowVoxirAction() { deleteShow(panels::PanelCopy::Voxir); }
    void freeSpaceAction();
    void checkClockAction();
    void ntpUpdateAction();
    void recordButtonEnableAction() { recordButtonEnable(panels::PanelCopy::Dmx); }
    void recordButtonEnableVoxirAction() { recordButtonEnable(panels::PanelCopy::Voxir); }
    // The destination radios are read when needed.
    void controlsScopeGroup() {}
    void controlsScopeGroupVoxir() {}

    // Play, record and stop go here: the selected interface's broadcast
    // address when the copy's controlBroadcast is on, else the selected node
    // (empty when there is none).
    QString ControlsDestinationIP() const;
    QString controlsDestinationIP(panels::PanelCopy copy) const;

    // The reply decoder: applies a received trigger to both copies.
    void inputArtTrigger(protocol::ArtNetNode& trigger);
    void apply(const TriggerReply& reply);

    panels::PanelCopy visibleCopy() const;

private:
    panels::RecorderControlsPanel& panel(panels::PanelCopy copy) const;
    void play(panels::PanelCopy copy);
    void record(panels::PanelCopy copy);
    void showChosen(panels::PanelCopy copy);
    void updateShow(panels::PanelCopy copy);
    void deleteShow(panels::PanelCopy copy);
    void recordButtonEnable(panels::PanelCopy copy);
    void selectShowAndSend(panels::PanelCopy copy, const TriggerCommand& transport,
                           const QString& what);
    // The selected node's address; empty when none is selected.
    QString nodeAddress() const;
    // True when the command went out (to the selected node: when there is one).
    bool sendToNode(const TriggerCommand& command);
    bool sendTo(const TriggerCommand& command, const QString& host);
    // The status line: `what` went to destination (the selected node, or
    // every node by broadcast); an empty destination had nobody to go to.
    void showSent(const QString& what, const QString& destination);
    static void setRecordTint(QAbstractButton* button, bool recording);
    void connectCopy(panels::PanelCopy copy);

    discovery::Discovery& m_discovery;
    panels::RecorderControlsPanel& m_dmx;
    panels::RecorderControlsPanel& m_voxir;
};

}  // namespace zeph::recorder
