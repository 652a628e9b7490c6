// The node table as the technician uses it: the count above it, the Status
// column's icons and offline rows, rows that stay under the pointer while
// nodes answer, Esc closing the open node, the table taking the width while
// no node is open.

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include "commands/AppFixture.h"
#include "discovery/NodeList.h"
#include "ui/NodeTableProxy.h"

namespace zeph::testing {
namespace {

using discovery::NodeList;

class NodeTableTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        for (const PollReply& r : kNodes) list(r);
        app->discovery().finishedScan();
    }
    static PollReply node(const QString& ip, const QByteArray& name) {
        PollReply r = zeph4(ip, 3, 7);
        r.shortName = name;
        return r;
    }
    QTableView* table() { return app->window().deviceTable(); }
    NodeList& nodes() { return app->discovery().nodes(); }
    QString count() { return app->window().nodeCount()->text(); }
    static int column(const char* identifier) {
        return static_cast<int>(NodeList::columnIdentifiers().indexOf(identifier));
    }
    // The addresses in view order.
    QStringList shownOrder() {
        QStringList ips;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            ips << table()->model()->index(row, column("ipAddress")).data().toString();
        return ips;
    }
    QString selectedIp() {
        const int row = app->discoveryWindow().selectedRow();
        return row < 0 ? QString() : nodes().index(row, column("ipAddress")).data().toString();
    }
    void send(QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(table(), &event);
    }

    const QList<PollReply> kNodes{
        node("192.168.1.51", "Alpha Truss"), node("192.168.1.52", "Bravo"),
        node("192.168.1.53", "Charlie Truss"), node("192.168.1.54", "Delta"),
        node("192.168.1.55", "Echo Truss"), node("192.168.1.56", "Foxtrot"),
    };
};

TEST_F(NodeTableTest, TheCountTellsOfflineNodesAndWhatTheFilterShows) {
    EXPECT_EQ(count(), "6 nodes");
    app->window().nodeFilter()->setText("truss");
    EXPECT_EQ(count(), "3 of 6 shown");
    app->window().nodeFilter()->clear();
    EXPECT_EQ(count(), "6 nodes");

    // All but one answer every poll.
    for (int poll = 0; poll <= NodeList::kSilentPolls; ++poll) {
        nodes().pollSent();
        for (const PollReply& r : kNodes.mid(1)) list(r);
    }
    EXPECT_EQ(count(), "6 nodes · 1 offline");
    app->window().nodeFilter()->setText("bravo");
    EXPECT_EQ(count(), "1 of 6 shown · 1 offline");
    app->window().nodeFilter()->clear();
    list(kNodes[0]);
    EXPECT_EQ(count(), "6 nodes");
}

TEST_F(NodeTableTest, StatusCellsHaveAnIconAndOfflineRowsStayReadable) {
    for (int poll = 0; poll <= NodeList::kSilentPolls; ++poll) {
        nodes().pollSent();
        for (const PollReply& r : kNodes.mid(1)) list(r);
    }
    QAbstractItemModel* shown = table()->model();
    const auto cell = [&](const QString& ip, const char* identifier) {
        for (int row = 0; row < shown->rowCount(); ++row) {
            if (shown->index(row, column("ipAddress")).data().toString() == ip)
                return shown->index(row, column(identifier));
        }
        return QModelIndex();
    };
    const QModelIndex offline = cell(kNodes[0].ip, "status");
    const QModelIndex online = cell(kNodes[1].ip, "status");
    EXPECT_EQ(offline.data().toString(), "offline");
    EXPECT_EQ(online.data().toString(), "online");
    const QIcon offlineIcon = offline.data(Qt::DecorationRole).value<QIcon>();
    const QIcon onlineIcon = online.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(offlineIcon.isNull());
    ASSERT_FALSE(onlineIcon.isNull());
    EXPECT_NE(offlineIcon.pixmap(16).toImage(), onlineIcon.pixmap(16).toImage());
    EXPECT_FALSE(cell(kNodes[1].ip, "model").data(Qt::DecorationRole).isValid());

    // Offline: italic, and dark enough to read on the base colour, unlike
    // the disabled text colour.
    const QModelIndex name = cell(kNodes[0].ip, "deviceName");
    EXPECT_TRUE(name.data(Qt::FontRole).value<QFont>().italic());
    const QColor text = name.data(Qt::ForegroundRole).value<QBrush>().color();
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_GT(std::abs(text.lightness() - base.lightness()), 140) << text.name().toStdString();
    EXPECT_FALSE(cell(kNodes[1].ip, "deviceName").data(Qt::ForegroundRole).isValid());
}

// Sorted by name, a node renamed while the pointer is over the table, or
// while a key is held in it, stays in its row; it moves when the pointer
// leaves or the key is let go. The selected node stays selected throughout.
TEST_F(NodeTableTest, RowsStayUnderThePointerAndMoveWhenItLeaves) {
    table()->sortByColumn(column("deviceName"), Qt::AscendingOrder);
    ASSERT_EQ(shownOrder().first(), kNodes[0].ip);
    const struct {
        const char* way;
        QByteArray name;  // the first node's new name
        bool first;       // where it is sorted to
    } cases[] = {{"pointer", "Zulu", false}, {"key", "Aaron", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const bool key = QByteArray(c.way) == "key";
        table()->selectRow(2);
        const QString selected = selectedIp();
        const QStringList before = shownOrder();
        if (key) {
            QTest::keyPress(table(), Qt::Key_Shift);
        } else {
            send(QEvent::Enter);
        }
        PollReply renamed = kNodes[0];
        renamed.shortName = c.name;
        list(renamed);
        nodes().publish();
        EXPECT_TRUE(app->discoveryWindow().tableProxy().orderHeld());
        EXPECT_EQ(shownOrder(), before);
        EXPECT_EQ(selectedIp(), selected);

        if (key) {
            QTest::keyRelease(table(), Qt::Key_Shift);
        } else {
            send(QEvent::Leave);
        }
        EXPECT_FALSE(app->discoveryWindow().tableProxy().orderHeld());
        EXPECT_NE(shownOrder(), before);
        EXPECT_EQ(shownOrder().first() == kNodes[0].ip, c.first);
        EXPECT_EQ(selectedIp(), selected);
    }
}

TEST_F(NodeTableTest, EscClosesTheOpenNodeAndTheTableTakesTheWidth) {
    app->window().show();
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));  // for its shortcuts
    QWidget* panelSide = app->window().panelSets();
    EXPECT_TRUE(panelSide->isHidden());
    ExtendedSettings settings;
    settings.mac = kNodes[1].mac;
    open(kNodes[1], settings.bytes());
    EXPECT_FALSE(panelSide->isHidden());
    EXPECT_EQ(selectedIp(), kNodes[1].ip);

    // With changes not yet written, Esc asks first: Cancel stays with the node.
    typeInto("universe1Text", "9");
    alerts->answer({"Cancel"});
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(selectedIp(), kNodes[1].ip);
    EXPECT_FALSE(panelSide->isHidden());

    alerts->answer({"Discard"});
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_EQ(selectedIp(), "");
    EXPECT_TRUE(panelSide->isHidden());
    EXPECT_EQ(app->window().panelSets()->currentWidget(), app->window().noSelectionHint());
}

}  // namespace
}  // namespace zeph::testing
