#pragma once
// The Fixtures tab's behaviour: shows the open node's RDM ports (a section
// each, its table of devices from the fixture store), reads a node the first
// time the tab shows it, discovers it again on Discover with progress, and
// edits the selected fixture: start address, label and personality are
// checked as they are typed (red fields are never sent) and sent by
// fixtureApply, Identify at once; the outcome of each goes to the status line.

#include <QObject>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "panels/FixturesPanel.h"
#include "rdm/FixtureSettings.h"
#include "rdm/FixtureStore.h"
#include "rdm/FixtureTableModel.h"
#include "rdm/RdmDiscovery.h"
#include "rdm/RdmNode.h"

namespace zeph::panels {

class FixturesBinding : public QObject {
    Q_OBJECT
public:
    using Outcome = std::function<void(const QString& text)>;

    FixturesBinding(FixturesPanel& panel, rdm::FixtureStore& store, rdm::RdmDiscovery& discovery,
                    rdm::FixtureSettings& settings, Outcome outcome, QObject* parent = nullptr);
    ~FixturesBinding() override;

    // The node the tab is for; nothing while no DMX node is open. Another
    // node stops the discovery of the one before.
    void showNode(const std::optional<rdm::RdmNode>& node);
    // The tab is on screen: a node none of whose ports was read is read now.
    void tabShown();
    // Selects the fixture in its port's table (of the node shown) and edits it.
    void showFixture(const rdm::FixturePlace& place, const protocol::RdmUid& uid);

    // The fixture selected in one of the tables, as the store holds it now.
    const rdm::FixtureRecord* selected() const;
    rdm::FixtureTableModel& model(int port) const { return *m_models.at(std::size_t(port - 1)); }

    // The rules of the editor's fields, as their red tooltips state them.
    static QString startAddressRule(int footprint);
    static QString labelRule() { return QStringLiteral("up to 32 printable ASCII characters"); }

private:
    struct Selection {
        rdm::FixturePlace place;
        protocol::RdmUid uid;
    };

    void discover();
    void showStatus();
    QString portTitle(const rdm::RdmPort& port) const;
    void selectionChanged(int port);
    void fillEditor();
    void fillPersonalities(const rdm::FixtureRecord& fixture);
    void enableEditor(const rdm::FixtureRecord* fixture);
    int chosenFootprint() const;
    void showFootprint();
    void checkStartAddress();
    void checkLabel();
    void send();
    void identify(bool on);
    void tableChanged(const rdm::FixturePlace& place);
    void fixtureChanged(const rdm::FixturePlace& place, const protocol::RdmUid& uid);
    void changeSettled(const rdm::FixturePlace& place, const protocol::RdmUid& uid,
                       const QString& outcome);
    void progress(int done, int total);
    void finished(const QString& outcome);

    FixturesPanel& m_panel;
    rdm::FixtureStore& m_store;
    rdm::RdmDiscovery& m_discovery;
    rdm::FixtureSettings& m_settings;
    Outcome m_outcome;
    std::array<std::unique_ptr<rdm::FixtureTableModel>, FixturesPanel::kPorts> m_models;
    std::optional<rdm::RdmNode> m_node;
    std::optional<Selection> m_selected;
    bool m_edited = false;               // the editor holds what the user typed or chose
    bool m_quietEnd = false;             // a run stopped by another node: its end is not news
    QSet<QString> m_personalitiesAsked;  // fixtures (UID text) whose personalities were asked for
};

}  // namespace zeph::panels
