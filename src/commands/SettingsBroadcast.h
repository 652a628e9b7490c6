#pragma once
// Settings-broadcast mode: settings requests and writes go to the limited
// broadcast address, so that a node outside the computer's subnet can still
// be read and configured. The flag itself is the tag of the menu item
// settingsBroadcast, kept by its owner; this class toggles it and decides
// where a write may go.

#include <QObject>
#include <QString>
#include <functional>

#include "discovery/Discovery.h"
#include "protocol/ArtNetNode.h"

namespace zeph::commands {

class SettingsBroadcast : public QObject {
    Q_OBJECT
public:
    // The mode flag: read it, and set it (tag and tick of the menu item).
    struct Flag {
        std::function<bool()> isOn;
        std::function<void(bool)> set;
    };

    // The window connects the menu item settingsBroadcast to settingsBroadcastAction().
    SettingsBroadcast(discovery::Discovery& discovery, Flag flag, QObject* parent = nullptr);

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
    discovery::Discovery& m_discovery;
    Flag m_flag;
};

}  // namespace zeph::commands
