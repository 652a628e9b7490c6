// The node table's context menu, copy, CSV export and first arrow key.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "ui/DiscoveryWindow.h"
#include "ui/NodeTableActions.h"

using namespace zeph;
using namespace zeph::testing;

namespace {

// Drives the node table by context menu, keyboard and export item, then compares the clipboard,
// the selected row, the sent datagrams and the written file with fixed texts. SetUp starts the
// application, lists three nodes and ends the scan, so a test begins with rows 0 to 2 filled and
// no row selected. Rows are addressed by index and the checks name the matching IP address, so the
// listing order is part of what the tests rely on. The two keyboard tests must first show and
// activate the window, because focus and shortcuts depend on it.
class NodeTableActionsTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        // The middle name carries a comma and double quotes, which the CSV export has to escape
        // and the clipboard copy leaves as they are.
        for (const char* name : {"Stage L", "Bar \"A\", left", "Truss"}) {
            PollReply r = zeph4(QStringLiteral("192.168.1.%1").arg(51 + listed++), 3, 7);
            r.shortName = name;
            list(r);
        }
        app->discovery().finishedScan();  // the table takes keys again
    }
    QTableView* table() { return app->window().deviceTable(); }
    // Shows only these columns (by identifier), in this order.
    void showColumns(const QStringList& identifiers) {
        QHeaderView* header = table()->horizontalHeader();
        // moveSection() takes visual positions, and earlier moves shift them, so the visual index
        // is looked up afresh for each section.
        for (int logical = 0; logical < header->count(); ++logical) {
            const QString id = table()->model()
                                   ->headerData(logical, Qt::Horizontal,
                                                discovery::NodeList::kColumnIdentifierRole)
                                   .toString();
            const qsizetype at = identifiers.indexOf(id);
            header->setSectionHidden(logical, at < 0);
            if (at >= 0) header->moveSection(header->visualIndex(logical), static_cast<int>(at));
        }
    }
    // Mnemonic ampersands are removed before comparing. ASSERT macros need a void function, so a
    // missing item is recorded with ADD_FAILURE, which prints the wanted text.
    QAction* menuItem(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text().remove('&') == text) return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    int listed = 0;
};

TEST_F(NodeTableActionsTest, TheContextMenuActsOnTheRowItWasOpenedFor) {
    // No row is selected yet: the menu has to act on the row it was built for, not on a selection.
    const std::unique_ptr<QMenu> menu = app->tableActions().contextMenu(1);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().remove('&');
    EXPECT_EQ(texts, (QStringList{"Open", "Refresh", "Copy IP Address", "Copy MAC",
                                  "Save Node Settings…", "Apply To Selected…"}));

    menuItem(*menu, "Copy IP Address")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString("192.168.1.52"));
    menuItem(*menu, "Copy MAC")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), withLastMacByte(PollReply().mac, "192.168.1.52"));
    EXPECT_EQ(app->discoveryWindow().selectedRow(), -1);  // copying opens nothing

    menuItem(*menu, "Refresh")->trigger();  // opens the node, then asks it for its report
    EXPECT_EQ(app->discoveryWindow().selectedRow(), 1);
    ASSERT_FALSE(sent().isEmpty());
    // The last datagram is the one checked, so whatever opening the node sends before it does not
    // matter.
    EXPECT_EQ(sent().last().host, "192.168.1.52");
    EXPECT_EQ(opCodeOf(sent().last().datagram), 0x2000);  // ArtPoll

    const std::unique_ptr<QMenu> other = app->tableActions().contextMenu(2);
    // The spy watches the main window's own action: the context item must select row 2 and then go
    // through it.
    QSignalSpy saved(app->window().saveNodeSettingsItem(), &QAction::triggered);
    menuItem(*other, "Save Node Settings…")->trigger();
    EXPECT_EQ(app->discoveryWindow().selectedRow(), 2);
    EXPECT_EQ(saved.count(), 1);  // File | Save Node Settings…, for the row's node
    // This menu was built for row 1 and is used while row 2 is selected, so its items must have
    // kept their own row.
    menuItem(*menu, "Open")->trigger();
    EXPECT_EQ(app->discoveryWindow().selectedRow(), 1);
}

TEST_F(NodeTableActionsTest, CopyAndExportTakeTheVisibleColumnsInViewOrder) {
    app->window().show();
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    showColumns({"deviceName", "ipAddress", "firmwareVersion"});
    // One selected row gives one clipboard line. The export further down still writes the three
    // nodes.
    app->discoveryWindow().selectNode(1);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    // The copy has tabs between cells, a newline after the row and no heading line.
    EXPECT_EQ(QApplication::clipboard()->text(), QString("Bar \"A\", left\t192.168.1.52\tv3.7\n"));
    // Help | Keyboard Shortcuts lists it (Ctrl+Ins too on some desktops).
    const QStringList page = app->window().keyboardShortcutsText().split('\n');
    EXPECT_EQ(page.filter(QRegularExpression("^Ctrl\\+C\\b.*: Copy Selected Rows$")).size(), 1);

    QTemporaryDir dir;
    dialogs->exportPath = dir.filePath("nodes.csv");
    app->window().exportNodeListItem()->trigger();
    EXPECT_EQ(dialogs->exportSuggestions, QStringList{"zeph-nodes.csv"});
    QFile file(dialogs->exportPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export adds a heading line and ends lines with CRLF. The cell with the comma is put in
    // quotes and its inner quotes are doubled.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QString("Device Name,IP Address,Firmware\r\n"
                      "Stage L,192.168.1.51,v3.7\r\n"
                      "\"Bar \"\"A\"\", left\",192.168.1.52,v3.7\r\n"
                      "Truss,192.168.1.53,v3.7\r\n"));
    EXPECT_EQ(app->window().statusLine()->currentMessage(),
              "3 nodes exported to " + dialogs->exportPath);

    // The directory "missing" was never created, so the file cannot be opened. The check stops at
    // the path and leaves the rest of the message open.
    dialogs->exportPath = dir.filePath("missing/nodes.csv");
    app->window().exportNodeListItem()->trigger();
    EXPECT_TRUE(app->window().statusLine()->currentMessage().startsWith(
        "Could not export the node list to " + dialogs->exportPath));
}

TEST_F(NodeTableActionsTest, TheFirstArrowKeyInTheTableSelectsTheFirstRow) {
    app->window().show();
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    table()->setFocus(Qt::ShortcutFocusReason);  // as Alt with the table's letter does
    // With no row selected yet, Down must land on row 0 and not step past it. The second press
    // moves on to row 1.
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(app->discoveryWindow().selectedRow(), 0);
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(app->discoveryWindow().selectedRow(), 1);
}

}  // namespace
