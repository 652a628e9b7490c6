#pragma once
// What discovery asks of the window: the interface pop-up, the node table's
// selection, the scan's progress and the panel sets. The window side
// (src/ui) implements it; discovery itself knows no widget.

#include <QString>
#include <QStringList>

namespace zeph::discovery {

// The two panel sets: DMX nodes, and pixel controllers.
enum class PanelSet { Dmx, Pixel };

// A node's identity as its poll reply gives it.
struct NodeIdentity {
    QString oemCode;
    QString macAddress;
    QString ipAddress;
    QString deviceType;
    QString firmwareVersion;
    QString shortName;
    QString longName;
};

// Command buttons that discovery enables and disables as a group.
enum class CommandGroup {
    AddressChange,    // Update Network Address and Update Name of one panel set
    NameAndFirmware,  // Update Name and Update Firmware of one panel set
};

// Lasting conditions the status line shows until they end.
enum class Condition {
    PortNotBound,       // UDP 6454 held by another program
    NoInterface,        // no interface to scan from
    SettingsBroadcast,  // settings go by broadcast
    SettingsFile,       // the settings file could not be used as it is
    AddressConflict,    // two devices answer at one listed address
    Dropped,            // datagrams or nodes dropped at a bound since the scan
    ReceiveBuffer,      // the kernel granted a smaller receive buffer than asked
    PortShared,         // another program also listens on UDP 6454 or takes replies
};

class DiscoveryView {
public:
    virtual ~DiscoveryView() = default;

    // ---- Status line. ---------------------------------------------------------
    // The outcome of the last command or failure, in the user's words.
    virtual void showOutcome(const QString& text) = 0;
    // A lasting condition; empty text: it has ended.
    virtual void showCondition(Condition condition, const QString& text) = 0;

    // ---- Node column. ---------------------------------------------------------
    // Lists the interfaces in the pop-up and chooses the first.
    virtual void showInterfaces(const QStringList& items) = 0;
    // The pop-up's chosen item, -1 when none.
    virtual int selectedInterface() const = 0;
    // Chooses the pop-up's item at index again (a change the user took back).
    virtual void chooseInterface(int index) = 0;
    // The node table's selected row (a row of NodeList), -1 when none.
    virtual int selectedRow() const = 0;
    // Selects the view row of that node list row (none for -1).
    virtual void selectRow(int nodeListRow) = 0;
    // No row selected and none current, so that removing a row selects none.
    virtual void clearSelection() = 0;
    // Scan button and table are disabled while a scan window of windowMs runs.
    virtual void scanStarted(int windowMs) = 0;
    virtual void scanFinished() = 0;
    virtual void showNodeReport(const QString& report) = 0;

    // ---- Panel sets. ----------------------------------------------------------
    virtual void showPanelSet(PanelSet set) = 0;
    virtual PanelSet shownPanelSet() const = 0;
    virtual void showFirstTab(PanelSet set) = 0;
    // The identity fields and boxes of the set; the OEM code goes to both sets.
    virtual void showIdentity(PanelSet set, const NodeIdentity& identity) = 0;
    // The set's network view (networkTabView, voxirNetworkTabView).
    virtual void showNetworkView(PanelSet set, bool shown) = 0;
    // The DMX set's recorder views (recorderView, controlsView).
    virtual void showRecorderViews(bool shown) = 0;
    virtual void enableCommands(CommandGroup group, PanelSet set, bool enabled) = 0;
    // The DMX set's apply button (apply1): on once the node's record is shown.
    virtual void enableDmxApply(bool enabled) = 0;
    // The pixel set's apply buttons: voxirApply writes the pixel record,
    // voxirPortAApply the settings record of the firmware's generation.
    virtual void enablePixelApply(bool voxirApply, bool voxirPortAApply) = 0;
    // The recorder's show pop-up of the set: the show at `index`, and its description.
    virtual void selectShow(PanelSet set, int index) = 0;
    virtual void showShowDescription(PanelSet set, const QString& text) = 0;
    // Follow-on show selectors shown and master-script editors hidden, or the reverse.
    virtual void showFollowOnSelectors(bool followOn) = 0;

    // Empties the window between nodes: the settings side shows a hint, not
    // a panel set, until showPanelSet; every apply button is disabled.
    virtual void clearUserInterface() = 0;
    // The hint says why the selected node is not opened (after clearUserInterface).
    virtual void showNotOpened(const QString& why) = 0;
};

}  // namespace zeph::discovery
