#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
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
    list.append(node("192.168.1.50", "Stage L"));
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), "IP Address");
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), "Device Name");
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, NodeList::kColumnIdentifierRole).toString(),
              "ipAddress");
    EXPECT_EQ(list.headerData(1, Qt::Horizontal, NodeList::kColumnIdentifierRole).toString(),
              "deviceName");
    EXPECT_EQ(list.data(list.index(0, 0)).toString(), "192.168.1.50");
    EXPECT_EQ(list.data(list.index(0, 1)).toString(), "Stage L");
    EXPECT_EQ(NodeList::cellText(*list.at(0), "firmware"), "");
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
