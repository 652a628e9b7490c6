// The device table sorted and filtered: the view row the user picks is the
// node that opens and that a command goes to.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "AppFixture.h"
#include "discovery/NodeList.h"
#include "discovery/QtText.h"

namespace zeph::testing {
namespace {

using discovery::qs;

// Lists four nodes that differ in address, name and MAC only. By reply or ascending MAC the
// addresses end in .50, .9, .100, .61; by address as a number .9, .50, .61, .100; by name .9, .61,
// .50, .100. A mix-up of view row and node list row therefore shows as a wrong node.
class SortedSelectionTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        for (const PollReply& r : kNodes) list(r);
    }
    static PollReply node(const QString& ip, const QByteArray& name, const QString& mac) {
        PollReply r = zeph4Pro(3, 7);
        r.ip = ip;
        r.shortName = name;
        r.mac = mac;
        return r;
    }
    // Builds the settings record to inject for one listed node: only the MAC is set, the other
    // fields keep the defaults of ExtendedSettings. An address outside kNodes gives an empty
    // array.
    QByteArray settingsOf(const QString& ip) const {
        for (const PollReply& r : kNodes) {
            if (r.ip != ip) continue;
            ExtendedSettings s;
            s.mac = r.mac;
            return s.bytes();
        }
        return {};
    }
    QTableView* table() { return app->window().deviceTable(); }
    // The position comes from the node list's own identifiers, so the cases survive a reordering
    // of the columns. A string that is not among them would give -1, which sortByColumn takes as
    // unsorted.
    static int column(const char* identifier) {
        return static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf(identifier));
    }

    // In order of reply; the addresses sort differently as numbers and as text.
    const QList<PollReply> kNodes{
        node("192.168.1.50", "Stage L", "02:7C:4D:00:30:01"),
        node("192.168.1.9", "Bar", "02:7C:4D:00:30:02"),
        node("192.168.1.100", "Truss", "02:7C:4D:00:30:03"),
        node("192.168.1.61", "Floor", "02:7C:4D:00:30:04"),
    };
};

TEST_F(SortedSelectionTest, TheViewRowPickedIsTheNodeOpenedAndWrittenTo) {
    struct Case {
        const char* sortBy;  // column identifier; nullptr: unsorted
        Qt::SortOrder order;
        QString filter;
        int viewRow;
        QString expectedIp;
        int shownRows;
    };
    // Example: names descending with the filter "192.168.1." keep all four nodes in the order
    // Truss, Stage L, Floor, Bar, so view row 3 is Bar at 192.168.1.9. The filter "1.6" matches
    // only 192.168.1.61.
    const Case cases[] = {
        {nullptr, Qt::AscendingOrder, "", 1, "192.168.1.9", 4},
        {"ipAddress", Qt::AscendingOrder, "", 0, "192.168.1.9", 4},
        {"ipAddress", Qt::DescendingOrder, "", 0, "192.168.1.100", 4},
        {"deviceName", Qt::AscendingOrder, "", 1, "192.168.1.61", 4},
        {"macAddress", Qt::DescendingOrder, "", 0, "192.168.1.61", 4},
        {nullptr, Qt::AscendingOrder, "truss", 0, "192.168.1.100", 1},
        {nullptr, Qt::AscendingOrder, "STAGE", 0, "192.168.1.50", 1},
        {"deviceName", Qt::DescendingOrder, "192.168.1.", 3, "192.168.1.9", 4},
        {"deviceName", Qt::AscendingOrder, ":30:0", 2, "192.168.1.50", 4},  // MAC column
        {"ipAddress", Qt::AscendingOrder, "1.6", 0, "192.168.1.61", 1},
    };
    // Made before the loop so that it watches the proxy through each sort and filter change; in
    // Fatal mode an inconsistent model signal ends the run where it occurs.
    QAbstractItemModelTester tester(&app->discoveryWindow().tableProxy(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sortBy ? c.sortBy : "unsorted") + " / " + c.filter.toStdString());
        // Successive cases can pick the same node: the first two both open 192.168.1.9. Without
        // this the row would still be selected and the pick would prove nothing.
        table()->clearSelection();
        // Column -1 returns the view to the order of the model underneath, which undoes the sort
        // of the case before.
        table()->sortByColumn(c.sortBy ? column(c.sortBy) : -1, c.order);
        QLineEdit* filter = app->window().nodeFilter();
        filter->clear();
        QTest::keyClicks(filter, c.filter);
        ASSERT_EQ(table()->model()->rowCount(), c.shownRows);

        table()->selectRow(c.viewRow);
        protocol::ArtNetNode* selected = app->discovery().selectedNode();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(qs(selected->GetIPAddress()), c.expectedIp);
        EXPECT_EQ(app->discovery().selectedRow(), app->discovery().nodes().indexOf(c.expectedIp));

        link->clearSent();
        // Apply sends nothing until the node's settings have arrived, so they are injected first.
        // Clearing the record of sends again afterwards makes sent()[0] the write from the click,
        // not traffic caused by the selection.
        link->inject(settingsOf(c.expectedIp), c.expectedIp);
        link->clearSent();
        click("apply1");
        ASSERT_FALSE(sent().isEmpty());
        EXPECT_EQ(sent()[0].host, c.expectedIp);

        // Back from the node list row to the same view row.
        table()->clearSelection();
        ASSERT_TRUE(app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(c.expectedIp)));
        EXPECT_EQ(table()->selectionModel()->selectedRows().value(0).row(), c.viewRow);
    }
}

// selectNode() takes a node list row and returns false when that row has no place in the view. The
// address is still in the list, so indexOf() finds it, but the filter leaves only Truss visible.
TEST_F(SortedSelectionTest, ANodeHiddenByTheFilterCannotBeSelected) {
    QTest::keyClicks(app->window().nodeFilter(), "truss");
    EXPECT_FALSE(app->discoveryWindow().selectNode(app->discovery().nodes().indexOf("192.168.1.9")));
    EXPECT_EQ(app->discovery().selectedNode(), nullptr);
    EXPECT_FALSE(app->discoveryWindow().selectNode(kNodes.size()));  // past the list
}

TEST_F(SortedSelectionTest, UnsortedUntilAHeaderIsClicked) {
    for (int row = 0; row < kNodes.size(); ++row)
        EXPECT_EQ(table()->model()->index(row, 0).data().toString(), kNodes[row].ip);
    EXPECT_EQ(table()->horizontalHeader()->sortIndicatorSection(), -1);
}

// Sorted by name, Bar is view row 0. The second reply has the same address and MAC with the name
// Zenith, so the row moves to view row 3, and both the selected node and the view's selection must
// follow it.
TEST_F(SortedSelectionTest, ARepliesRowStaysSelectedWhenTheSortMovesIt) {
    table()->sortByColumn(column("deviceName"), Qt::AscendingOrder);
    app->discoveryWindow().selectNode(app->discovery().nodes().indexOf("192.168.1.9"));  // "Bar"
    PollReply renamed = kNodes[1];
    renamed.shortName = "Zenith";
    list(renamed);  // now sorts last
    ASSERT_NE(app->discovery().selectedNode(), nullptr);
    EXPECT_EQ(qs(app->discovery().selectedNode()->GetIPAddress()), "192.168.1.9");
    EXPECT_EQ(table()->selectionModel()->selectedRows().value(0).row(), kNodes.size() - 1);
}

}  // namespace
}  // namespace zeph::testing
