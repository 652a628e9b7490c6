#pragma once
// The main window as discovery sees it: implements the discovery view over
// the window's typed panels, and wires the node column (interface pop-up,
// scan button, progress bar, node table and count) to discovery.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "discovery/DiscoveryView.h"
#include "ui/NodeTableProxy.h"

namespace zeph::discovery {
class Discovery;
class NodeList;
}  // namespace zeph::discovery

namespace zeph::ui {

class MainWindow;

class DiscoveryWindow : public QObject, public discovery::DiscoveryView {
    Q_OBJECT
public:
    explicit DiscoveryWindow(MainWindow& window, QObject* parent = nullptr);

    // Connects the node column to discovery and shows its node list.
    void connectTo(discovery::Discovery& discovery);

    void showOutcome(const QString& text) override;
    void showCondition(discovery::Condition condition, const QString& text) override;

    void showInterfaces(const QStringList& items) override;
    int selectedInterface() const override;
    void chooseInterface(int index) override;
    // The node list row of the table's selected view row, or -1. With
    // several rows selected, the current one's (the last clicked).
    int selectedRow() const override;
    // The node list rows of every selected view row, in the table's order.
    QList<int> selectedRows() const;
    void clearSelection() override;
    // Selects the view row that shows this node list row; false, and nothing
    // selected, when there is none (out of range, or hidden by the filter).
    bool selectNode(int nodeListRow);
    void selectRow(int nodeListRow) override;
    NodeTableProxy& tableProxy() { return m_proxy; }
    // The node list the table shows (after connectTo).
    discovery::NodeList* nodes() const { return m_nodes; }
    void scanStarted(int windowMs) override;
    void scanFinished() override;
    void showNodeReport(const QString& report) override;

    void showPanelSet(discovery::PanelSet set) override;
    discovery::PanelSet shownPanelSet() const override;
    void showFirstTab(discovery::PanelSet set) override;
    void showIdentity(discovery::PanelSet set, const discovery::NodeIdentity& identity) override;
    void showNetworkView(discovery::PanelSet set, bool shown) override;
    void showRecorderViews(bool shown) override;
    void enableCommands(discovery::CommandGroup group, discovery::PanelSet set,
                        bool enabled) override;
    void enableDmxApply(bool enabled) override;
    void enablePixelApply(bool voxirApply, bool voxirPortAApply) override;
    void selectShow(discovery::PanelSet set, int index) override;
    void showShowDescription(discovery::PanelSet set, const QString& text) override;
    void showFollowOnSelectors(bool followOn) override;

    void clearUserInterface() override;
    void showNotOpened(const QString& why) override;

private:
    // "6 nodes · 1 offline"; "3 of 6 shown" while the filter hides some.
    void showNodeCount();
    void stepProgress();

    MainWindow& m_window;
    discovery::NodeList* m_nodes = nullptr;
    NodeTableProxy m_proxy;
    // The scan's progress bar moves one step of its range a tick, by the
    // scan's own clock: a wake-up a step, where an animation takes 60 a second.
    QTimer m_progressTick;
    QElapsedTimer m_scanClock;
    int m_scanWindowMs = 0;
    std::map<discovery::Condition, QString> m_conditions;
};

}  // namespace zeph::ui
