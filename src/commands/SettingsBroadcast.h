#pragma once
// Settings-broadcast mode: settings requests and writes go to the limited
// broadcast address, so that a node outside the computer's subnet can still
// be read and configured. The flag is the tag of the menu item
// settingsBroadcast (its QAction data); the item's tick mirrors it.

#include <QObject>
#include <QString>

#include "discovery/Controls.h"
#include "discovery/Discovery.h"
#include "protocol/ArtNetNode.h"

class QAction;

namespace zeph::commands {

class SettingsBroadcast : public QObject {
    Q_OBJECT
public:
    // Connects the menu item.
    SettingsBroadcast(discovery::Controls& controls, discovery::Discovery& discovery,
                      QObject* parent = nullptr);

    bool isOn() const;
    // Toggles the mode and starts a scan (settingsBroadcastAction:).
    void settingsBroadcastAction();
    // Every listed node accepts broadcast settings; true for an empty list.
    bool allNodesBroadcastSettingsCapable() const;
    static bool broadcastSettingsCapable(const protocol::ArtNetNode& node);

    // Where a settings write (or address change) for node goes: its own
    // address while the mode is off; "255.255.255.255" while it is on, every
    // node is capable and one interface is listed. Otherwise shows the
    // refusal alert, switches the mode off and answers empty text: nothing
    // is to be sent.
    QString writeDestination(const protocol::ArtNetNode& node);

private:
    void setMode(bool on);

    QAction* m_item;
    discovery::Discovery& m_discovery;
};

}  // namespace zeph::commands
