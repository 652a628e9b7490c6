#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "TestPackets.h"
#include "discovery/Discovery.h"
#include "discovery/NodeList.h"

using zeph::discovery::NodeList;
using zeph::discovery::toDatagram;
using zeph::protocol::ArtNetNode;

namespace {

std::unique_ptr<ArtNetNode> node(const QString& ip, const QByteArray& name) {
    zeph::testing::PollReply r;
    r.ip = ip;
    r.shortName = name;
    auto n = std::make_unique<ArtNetNode>();
    n->inputArtPollReply(toDatagram(r.bytes()));
    return n;
}

}  // namespace

TEST(NodeList, PassesTheModelTesterThroughItsWholeLife) {
    NodeList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.append(node("10.0.0.1", "A"));
    list.append(node("10.0.0.2", "B"));
    list.append(node("10.0.0.3", "C"));
    list.rowUpdated(1);
    list.removeAt(0);
    EXPECT_EQ(list.indexOf("10.0.0.3"), 1);  // the index follows the removal
    EXPECT_EQ(list.indexOf("10.0.0.1"), -1);
    list.clear();
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(NodeList, ColumnsAreToldApartByIdentifier) {
    NodeList list;
    list.setClock([] { return qint64(0); });
    list.append(node("192.168.1.50", "Stage L"));
    // Title, identifier and the cell of the reply, column by column.
    const QStringList expected[] = {
        {"IP Address", "ipAddress", "192.168.1.50"},
        {"Device Name", "deviceName", "Stage L"},
        {"Status", "status", "online"},
        {"Model", "model", "zEPH4"},
        {"Firmware", "firmwareVersion", "v3.7"},
        {"MAC", "macAddress", "02:7C:4D:00:30:01"},
        {"Universes", "universes", ""},  // the reply's four ports are of neither kind
        {"Last Seen", "lastSeen", "0 s ago"},
    };
    ASSERT_EQ(list.columnCount(), std::size(expected));
    for (int column = 0; column < list.columnCount(); ++column) {
        const QStringList& e = expected[column];
        EXPECT_EQ(list.headerData(column, Qt::Horizontal).toString(), e[0]);
        EXPECT_EQ(list.headerData(column, Qt::Horizontal, NodeList::kColumnIdentifierRole).toString(),
                  e[1]);
        EXPECT_EQ(list.data(list.index(0, column)).toString(), e[2]) << e[1].toStdString();
    }
    EXPECT_EQ(NodeList::cellText(*list.at(0), "firmware"), "");
}

// Universes are numbered as the DMX Ports panel numbers them (port address
// + 1); the tooltip gives the Net/Sub-Net/Uni form the panel shows beside.
TEST(NodeList, UniversesListThePortAddressesOfTheReply) {
    zeph::testing::PollReply r;
    QByteArray bytes = r.bytes();
    bytes[18] = 0x01;  // netSwitch
    bytes[19] = 0x02;  // subSwitch
    bytes[173] = 2;    // numPortsLo
    bytes[174] = '\x80';  // port 1 output
    bytes[175] = '\x40';  // port 2 input
    bytes[186 + 1] = 0x05;  // swIn of port 2
    bytes[190] = 0x03;      // swOut of port 1
    auto n = std::make_unique<ArtNetNode>();
    ASSERT_TRUE(n->inputArtPollReply(toDatagram(bytes)));
    NodeList list;
    list.append(std::move(n));
    const int column = NodeList::columnIdentifiers().indexOf("universes");
    EXPECT_EQ(list.data(list.index(0, column)).toString(), "292, 294");
    EXPECT_EQ(list.data(list.index(0, column), NodeList::kSortRole).toInt(), 291);
    QTextDocument tip;
    tip.setHtml(list.data(list.index(0, column), Qt::ToolTipRole).toString());
    EXPECT_EQ(tip.toPlainText(),
              "Universe 292: Net 01, Sub-Net 2, Uni 3\nUniverse 294: Net 01, Sub-Net 2, Uni 5");
}

TEST(NodeList, ANodeSilentForThreePollsIsOfflineUntilItRepliesAgain) {
    qint64 now = 0;
    NodeList list;
    list.setClock([&now] { return now; });
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.append(node("10.0.0.1", "answers"));
    list.append(node("10.0.0.2", "silent"));
    const int lastSeen = NodeList::columnIdentifiers().indexOf("lastSeen");
    const auto cell = [&](int row) { return list.data(list.index(row, lastSeen)).toString(); };
    const auto offline = [&](int row) {
        return list.data(list.index(row, 0), NodeList::kOfflineRole).toBool();
    };
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // Polls 1 to 3 go unanswered by the second node; the fourth finds it silent.
    for (int poll = 1; poll <= NodeList::kSilentPolls; ++poll) {
        now += 3000;
        list.pollSent();
        EXPECT_FALSE(offline(1)) << "poll " << poll;
        list.replied(0);
    }
    EXPECT_EQ(cell(1), "9 s ago");
    EXPECT_GE(changed.count(), NodeList::kSilentPolls);  // Last Seen refreshed per poll
    now += 3000;
    list.pollSent();
    EXPECT_TRUE(offline(1));
    EXPECT_EQ(cell(1), "offline");
    EXPECT_FALSE(offline(0));
    EXPECT_EQ(cell(0), "3 s ago");
    EXPECT_EQ(list.size(), 2);  // offline nodes stay listed
    list.replied(1);
    EXPECT_FALSE(offline(1));
    EXPECT_EQ(cell(1), "0 s ago");
    list.clear();
    list.append(node("10.0.0.2", "again"));
    list.pollSent();
    EXPECT_FALSE(offline(0));  // a cleared list counts polls afresh
}

// Without Keep Polling a node's age grows unbounded: minutes, then hours.
TEST(NodeList, LastSeenCountsSecondsThenMinutesThenHours) {
    qint64 now = 0;
    NodeList list;
    list.setClock([&now] { return now; });
    list.append(node("10.0.0.1", "quiet"));
    const int lastSeen = NodeList::columnIdentifiers().indexOf("lastSeen");
    const struct {
        qint64 ageMs;
        const char* text;
    } cases[] = {{59'999, "59 s ago"}, {60'000, "1 min ago"}, {3'599'999, "59 min ago"},
                 {3'600'000, "1 h ago"}, {50 * 3'600'000LL, "50 h ago"}};
    for (const auto& c : cases) {
        now = c.ageMs;
        EXPECT_EQ(list.data(list.index(0, lastSeen)).toString(), c.text) << c.ageMs;
    }
}

TEST(NodeList, AppendInsertsOneRowAndRefusesAListedAddress) {
    NodeList list;
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    list.append(node("10.0.0.1", "A"));
    list.append(node("10.0.0.1", "again"));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST(NodeList, TooltipsShowANodesTextAsWrittenNotAsMarkup) {
    // Tooltip labels take markup for rich text; a node's name is never markup.
    const auto shown = [](const QString& tip) {
        if (!Qt::mightBeRichText(tip)) return tip;
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    };
    NodeList list;
    for (const QByteArray& name : {QByteArray("<b>Stage</b>"), QByteArray("Stage L"),
                                   QByteArray("<img src=x>"), QByteArray("a &amp; b")})
        list.append(node(QString("10.0.0.%1").arg(list.size() + 1), name));
    for (int row = 0; row < list.size(); ++row) {
        const QString name = list.data(list.index(row, 1)).toString();
        EXPECT_EQ(shown(list.data(list.index(row, 1), Qt::ToolTipRole).toString()), name);
        EXPECT_EQ(shown(list.data(list.index(row, 0), Qt::ToolTipRole).toString()),
                  QString("10.0.0.%1").arg(row + 1));
    }
}

TEST(NodeList, NamesShowNeitherBidirectionalNorOtherControlCharacters) {
    // U+202E turns what follows around, U+2066 opens an isolate, U+0007 and U+009B
    // are control characters: each is shown as U+FFFD.
    const struct {
        QByteArray name;
        QString shown;
    } cases[] = {
        {"Stage \xE2\x80\xAEL", QString("Stage ") + QChar(0xFFFD) + "L"},
        {"A\xE2\x81\xA6" "B", QString("A") + QChar(0xFFFD) + "B"},
        {"Bell\x07", QString("Bell") + QChar(0xFFFD)},
        {"Csi\xC2\x9B", QString("Csi") + QChar(0xFFFD)},
        {"Plain \xC3\xA9t\xC3\xA9", QString::fromUtf8("Plain \xC3\xA9t\xC3\xA9")},
    };
    NodeList list;
    int row = 0;
    for (const auto& c : cases) {
        list.append(node(QString("10.0.1.%1").arg(row + 1), c.name));
        EXPECT_EQ(list.data(list.index(row, 1)).toString(), c.shown) << c.name.toStdString();
        EXPECT_TRUE(list.data(list.index(row, 1), Qt::ToolTipRole).toString().contains(c.shown));
        // The record keeps the bytes as received.
        EXPECT_EQ(QByteArray::fromStdString(list.at(row)->GetShortName()), c.name);
        ++row;
    }
}

// A batch lists its nodes at once for lookups, and tells the model in one
// insertion, with one change per run of updated rows.
TEST(NodeList, ABatchInsertsItsRowsInOneGoAndTellsEachRunOfUpdatedRowsOnce) {
    NodeList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 1; i <= 6; ++i) list.append(node(QString("10.0.0.%1").arg(i), "N"));
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    list.beginBatch();
    list.append(node("10.0.0.7", "new"));
    list.append(node("10.0.0.8", "new"));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.indexOf("10.0.0.8"), 7);
    EXPECT_EQ(list.rowCount(), 6) << "the model's rows wait for the batch's end";
    for (int row : {4, 1, 2, 4, 6})  // 6 is new: it is told as inserted
        list.replied(row);
    list.beginBatch();  // nested: an alert's event loop inside a delivery
    list.endBatch();
    EXPECT_EQ(inserted.count(), 0);
    list.endBatch();
    // Told at the batch's end, or soon after one that closely follows the
    // last telling (the appends above).
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 8; },
                                2 * NodeList::kPublishIntervalMs));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 6);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    QList<std::pair<int, int>> runs;
    for (const QList<QVariant>& args : changed)
        runs.append({args[0].toModelIndex().row(), args[1].toModelIndex().row()});
    EXPECT_EQ(runs, (QList<std::pair<int, int>>{{1, 2}, {4, 4}}));

    list.beginBatch();  // a removal inside a batch lists what waits first
    list.append(node("10.0.0.9", "new"));
    list.removeAt(0);
    list.endBatch();
    EXPECT_EQ(list.rowCount(), 8);
    EXPECT_EQ(list.indexOf("10.0.0.9"), 7);
}

// A batch with nothing new (the own poll coming back) tells nothing, so the
// first replies after it reach the table at once.
TEST(NodeList, ABatchWithNothingNewDoesNotHoldBackTheNext) {
    NodeList list;
    list.beginBatch();
    list.endBatch();
    list.beginBatch();
    list.append(node("10.0.0.1", "first"));
    list.endBatch();
    EXPECT_EQ(list.rowCount(), 1);
}

// The Status column: the word of the first state that holds (a conflict over
// the boot loader over offline over an unconfirmed write over the subnet),
// with what it means in the tooltip; the boot loader lasts through silent
// polls until the node replies again.
TEST(NodeList, TheStatusColumnNamesTheRowsMostPressingState) {
    NodeList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    qint64 now = 0;
    list.setClock([&now] { return now; });
    list.setSubnetTest([](const ArtNetNode& n) { return n.GetIPAddress() != "10.0.0.6"; });
    for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6"})
        list.append(node(ip, "N"));
    const int column = static_cast<int>(NodeList::columnIdentifiers().indexOf("status"));
    list.setBootLoader("10.0.0.2");
    list.setUnconfirmed("10.0.0.4", true);
    list.setConflict(list.indexOf("10.0.0.5"), "02:7C:4D:00:30:99");
    now = 125'000;
    for (int poll = 0; poll <= NodeList::kSilentPolls; ++poll) {
        list.pollSent();
        for (const char* ip : {"10.0.0.1", "10.0.0.4", "10.0.0.5", "10.0.0.6"}) list.replied(list.indexOf(ip));
    }
    const struct {
        const char* ip;
        NodeList::Status status;
        const char* word;
        const char* tip;  // a part of the tooltip
    } cases[] = {
        {"10.0.0.1", NodeList::Status::Online, "online", "Answers polls. Last seen 0 s ago."},
        {"10.0.0.2", NodeList::Status::BootLoader, "boot loader", "boot loader for a firmware upload"},
        {"10.0.0.3", NodeList::Status::Offline, "offline", "Last seen 2 min ago."},
        {"10.0.0.4", NodeList::Status::Unconfirmed, "not confirmed", "did not confirm"},
        {"10.0.0.5", NodeList::Status::Conflict, "conflict", "MAC 02:7C:4D:00:30:01 and 02:7C:4D:00:30:99"},
        {"10.0.0.6", NodeList::Status::OutsideSubnet, "outside the subnet", "Outside the subnet"},
    };
    for (const auto& c : cases) {
        const int row = list.indexOf(c.ip);
        const QModelIndex cell = list.index(row, column);
        EXPECT_EQ(list.status(row), c.status) << c.ip;
        EXPECT_EQ(cell.data().toString(), c.word) << c.ip;
        EXPECT_EQ(cell.data(NodeList::kStatusRole).toInt(), static_cast<int>(c.status)) << c.ip;
        QTextDocument tip;
        tip.setHtml(cell.data(Qt::ToolTipRole).toString());
        EXPECT_TRUE(tip.toPlainText().contains(c.tip)) << c.ip << ": " << tip.toPlainText().toStdString();
    }
    // Sorted by status, the most pressing first.
    EXPECT_LT(list.index(list.indexOf("10.0.0.5"), column).data(NodeList::kSortRole).toInt(),
              list.index(list.indexOf("10.0.0.1"), column).data(NodeList::kSortRole).toInt());
    EXPECT_EQ(list.offlineCount(), 2);  // the node in its boot loader answers no poll either

    // Back from the boot loader with its first reply.
    list.replied(list.indexOf("10.0.0.2"));
    EXPECT_EQ(list.status(list.indexOf("10.0.0.2")), NodeList::Status::Online);
    EXPECT_EQ(list.offlineCount(), 1);
}
