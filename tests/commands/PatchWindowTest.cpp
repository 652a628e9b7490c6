// The patch window over a fixture store filled by hand: sorted by universe
// then start, filtered over every column, clashes marked and counted,
// Discover All through its actions, a double-click opening the fixture's
// node, File | Export Patch… as CSV.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "rdm/PatchActions.h"
#include "rdm/PatchModel.h"
#include "support/StoreFill.h"
#include "ui/DiscoveryWindow.h"
#include "ui/PatchWindow.h"

using namespace zeph;
using namespace zeph::testing;
using rdm::PatchModel;

namespace {

// The RDM side as the window sees it, recording what it was asked.
struct RecordingActions : rdm::PatchActions {
    void discoverAll() override { ++discovered; }
    void cancelDiscovery() override { ++cancelled; }
    void showFixture(const rdm::FixturePlace& place, const protocol::RdmUid& uid) override {
        shown.append({place, uid});
    }
    int discovered = 0;
    int cancelled = 0;
    // Kept in call order, so a test can check both how often a fixture was asked for and with
    // which place and UID.
    QList<std::pair<rdm::FixturePlace, protocol::RdmUid>> shown;
};

// The tests share a patch of six fixtures on three ports, with one clash inside a port and one
// across two nodes. Cells are read through the window's proxy model, so row numbers are those of
// the shown rows and change with sorting, filtering and edits to the store.
class PatchWindowTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        // Two nodes that both output to universe 1: four ports from it, one.
        for (const char* ip : {"192.168.1.51", "192.168.1.52"}) {
            PollReply r = zeph4(ip, 3, 7);
            const bool left = ip == QLatin1String("192.168.1.51");
            r.shortName = left ? "Stage L" : "Stage R";
            r.ports = left ? 4 : 1;
            // Universes count from 0 here and from 1 in the window: Stage L's four ports show as
            // universes 1 to 4, and Stage R's single port shows as universe 1 too.
            r.firstUniverse = 0;
            list(r);
        }
        app->discovery().finishedScan();
        rdm::FixtureStore& store = app->fixtureStore();
        // Each entry is number, label, start and slot count. Spot 1 covers 1-16 and Spot 2 covers
        // 10-25, so they share slots 10 to 16, while Wash 3 at 100-107 is free. Ports and fixtures
        // are entered out of order, so the sorted texts cannot come from insertion order.
        fillPort(store, {"192.168.1.51", 2}, "Stage L", 1,
                 {{3, "Wash 3", 100, 8}, {1, "Spot 1", 1, 16}, {2, "Spot 2", 10, 16}});
        // Beam 4 covers 1-16 and clashes with Blinder 6 at 10-13 on the other node, as both ports
        // output universe 1. Fixture 5 has no label and start 0, which counts as having no DMX
        // address.
        fillPort(store, {"192.168.1.52", 1}, "Stage R", 0, {{4, "Beam 4", 1, 16}, {5, "", 0, 0}});
        fillPort(store, {"192.168.1.51", 1}, "Stage L", 0, {{6, "Blinder 6", 10, 4}});
        // The store was filled directly, so the model is told to read it again before a test looks
        // at the rows.
        app->patchModel().refresh();
        // Set explicitly, so each test starts from the universe order whatever the header held
        // before.
        window().patchTable()->horizontalHeader()->setSortIndicator(PatchModel::UniverseColumn,
                                                                    Qt::AscendingOrder);
    }
    ui::PatchWindow& window() { return app->window().patchWindow(); }
    QAbstractItemModel& shown() { return window().tableProxy(); }
    std::string shownCell(int row, int column) {
        return shown().index(row, column).data().toString().toStdString();
    }
    // The column's shown texts, "|" between them.
    std::string shownColumn(int column) {
        QStringList texts;
        for (int row = 0; row < shown().rowCount(); ++row)
            texts << shown().index(row, column).data().toString();
        return texts.join('|').toStdString();
    }
    // Gives the row as currently shown, or -1 if no shown row has exactly this label. Look it up
    // again after a change of sort, filter or store, as the row may have moved.
    int shownRowOf(const QString& label) {
        for (int row = 0; row < shown().rowCount(); ++row)
            if (shown().index(row, PatchModel::LabelColumn).data().toString() == label) return row;
        return -1;
    }
    std::string countText() { return window().patchCount()->text().toStdString(); }
    // The patch window has a status line of its own, apart from the main window's.
    std::string patchMessage() { return window().statusLine()->currentMessage().toStdString(); }
};

TEST_F(PatchWindowTest, RowsSortByUniverseThenStartAndFilterOverEveryColumn) {
    // Stays attached for the whole test and aborts it if the proxy breaks the item model rules
    // while the filter and sort change.
    QAbstractItemModelTester tester(&shown(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Within universe 1 the starts are 1, 10 and none: the fixture without an address comes after
    // the addressed ones, although its stored start is 0. Its empty label shows as nothing between
    // two bars.
    EXPECT_EQ(shownColumn(PatchModel::LabelColumn), "Beam 4|Blinder 6||Spot 1|Spot 2|Wash 3");
    EXPECT_EQ(shownColumn(PatchModel::UniverseColumn), "1|1|1|2|2|2");

    // Any column's text: a node's name, a UID, a universe's number.
    window().patchFilter()->setText("stage r");
    // The lower-case text matches "Stage R", so case is ignored. The trailing bar stands for the
    // second row, whose label is empty.
    EXPECT_EQ(shownColumn(PatchModel::LabelColumn), "Beam 4|");
    // The filter changes just the first figure. The clashes are still counted over the whole
    // patch, including Spot 1 and Spot 2, which are hidden here.
    EXPECT_EQ(countText(),
              "2 of 6 fixtures shown · 2 clashes · 1 universe output by two or more nodes · "
              "1 without a DMX address");
    window().patchFilter()->setText("7FF0:00000003");
    EXPECT_EQ(shownColumn(PatchModel::LabelColumn), "Wash 3");
    window().patchFilter()->clear();

    window().clashesOnly()->setChecked(true);
    // Both partners of a clash stay. Fixture 5 goes, although its universe is output by two nodes:
    // sharing a universe is not a clash in itself.
    EXPECT_EQ(shownColumn(PatchModel::LabelColumn), "Beam 4|Blinder 6|Spot 1|Spot 2");
    window().clashesOnly()->setChecked(false);

    // A click on a heading sorts by it: Start by slot, then universe.
    window().patchTable()->horizontalHeader()->setSortIndicator(PatchModel::StartColumn,
                                                                Qt::AscendingOrder);
    // Slot 1 holds Beam 4 (universe 1) and Spot 1 (universe 2), slot 10 holds Blinder 6 and Spot 2
    // in the same universe order, then comes 100. The fixture without an address is last here too.
    EXPECT_EQ(shownColumn(PatchModel::LabelColumn), "Beam 4|Spot 1|Blinder 6|Spot 2|Wash 3|");
}

TEST_F(PatchWindowTest, ClashRowsAreMarkedNamingThePartnerAndCounted) {
    // Clashes are counted in pairs, not rows: four fixtures are involved and the count is 2.
    EXPECT_EQ(countText(),
              "6 fixtures · 2 clashes · 1 universe output by two or more nodes · 1 without a DMX "
              "address");
    EXPECT_TRUE(window().patchCount()->toolTip().contains("Universe 1 is output by 2 nodes"));
    const int spot1 = shownRowOf("Spot 1");
    const int wash3 = shownRowOf("Wash 3");
    // The cell names the partner with its node, port and slot range: start 10 with 16 slots ends
    // at 10 + 16 - 1 = 25.
    EXPECT_EQ(shownCell(spot1, PatchModel::ClashColumn), "Spot 2 (192.168.1.51 port 2, 10-25)");
    EXPECT_EQ(shownCell(wash3, PatchModel::ClashColumn), "");
    // Across nodes on one universe: Beam 4 on Stage R and Blinder 6 on Stage L.
    EXPECT_EQ(shownCell(shownRowOf("Blinder 6"), PatchModel::ClashColumn),
              "Beam 4 (192.168.1.52 port 1, 1-16)");

    // Tinted across, a dot in the Clash cell; the text keeps its colour.
    const QModelIndex clash = shown().index(spot1, PatchModel::LabelColumn);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    const QColor tint = clash.data(Qt::BackgroundRole).value<QBrush>().color();
    // The tint depends on the palette, so limits are checked instead of an exact colour: red must
    // lead green by more than 40, and the lightness must differ from the text colour's by more
    // than 120 so that the text stays readable.
    EXPECT_GT(tint.red() - tint.green(), 40) << tint.name().toStdString();
    EXPECT_GT(
        std::abs(tint.lightness() - QGuiApplication::palette().color(QPalette::Text).lightness()),
        120);
    EXPECT_NE(tint, base);
    // No foreground is supplied, so the view draws the text in its palette colour.
    EXPECT_FALSE(clash.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(shown()
                     .index(spot1, PatchModel::ClashColumn)
                     .data(Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());
    // A row without a clash gives no background at all, rather than the base colour, and so leaves
    // the painting to the view.
    EXPECT_FALSE(shown().index(wash3, PatchModel::LabelColumn).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(shown().index(wash3, PatchModel::ClashColumn).data(Qt::DecorationRole).isValid());
    // The universe two nodes output to carries its own mark.
    EXPECT_TRUE(shown()
                    .index(shownRowOf("Beam 4"), PatchModel::UniverseColumn)
                    .data(Qt::DecorationRole)
                    .isValid());
    EXPECT_FALSE(
        shown().index(wash3, PatchModel::UniverseColumn).data(Qt::DecorationRole).isValid());

    // Moved apart, the clash is gone from both rows and the count.
    rdm::FixtureRecord moved = *app->fixtureStore().find({"192.168.1.51", 2}, testUid(2));
    // Slot 17 is the first one after Spot 1's 1-16, so the ranges now touch without sharing a
    // slot. This pins the boundary of the overlap test.
    moved.info->dmxStartAddress = 17;
    app->fixtureStore().update(moved);
    app->patchModel().refresh();
    EXPECT_EQ(shownCell(shownRowOf("Spot 1"), PatchModel::ClashColumn), "");
    // Beam 4 and Blinder 6 still clash, so the count drops to one and the word turns singular.
    EXPECT_TRUE(window().patchCount()->text().startsWith("6 fixtures · 1 clash ·"));
}

TEST_F(PatchWindowTest, ADoubleClickOpensTheFixtureOnItsNode) {
    RecordingActions actions;
    app->patchCommands().setActions(&actions);
    window().showWindow();
    // The window must be on screen before the cell's rectangle is taken, so that the table has
    // been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    // The node table's filter hides the node: it is shown again.
    app->window().nodeFilter()->setText("Stage L");
    QSignalSpy requested(&window(), &ui::PatchWindow::openFixtureRequested);
    QTableView* table = window().patchTable();
    // visualRect() answers in viewport coordinates, which is why the clicks below go to the
    // viewport and not to the table.
    const QRect cell =
        table->visualRect(shown().index(shownRowOf("Beam 4"), PatchModel::LabelColumn));
    // A widget's double-click event comes after the press of its first click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // An ASSERT, because the lines below index the first recorded signal. Its arguments are the
    // node's address, the port and the fixture's UID.
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested[0][0].toString().toStdString(), "192.168.1.52");
    EXPECT_EQ(requested[0][1].toInt(), 1);
    EXPECT_EQ(requested[0][2].value<protocol::RdmUid>(), testUid(4));
    EXPECT_EQ(app->discoveryWindow().selectedRow(),
              app->discovery().nodes().indexOf("192.168.1.52"));
    // "Stage L" would keep Stage R out of the node table, so opening the fixture has to clear the
    // filter.
    EXPECT_TRUE(app->window().nodeFilter()->text().isEmpty());
    ASSERT_EQ(actions.shown.size(), 1);
    EXPECT_EQ(actions.shown[0].first, (rdm::FixturePlace{"192.168.1.52", 1}));
    EXPECT_EQ(actions.shown[0].second, testUid(4));

    // A fixture of a node no longer listed: said so, nothing opened.
    app->discovery().nodes().removeAt(app->discovery().nodes().indexOf("192.168.1.51"));
    // Called directly, since its result is checked as well: false, with a message in the patch
    // window.
    EXPECT_FALSE(app->patchCommands().openFixture("192.168.1.51", 2, testUid(1)));
    EXPECT_EQ(patchMessage(), "192.168.1.51 is not in the node list: scan to find it again");
    // Still the one call made by the double-click: the refused fixture never reached the actions.
    EXPECT_EQ(actions.shown.size(), 1);
}

TEST_F(PatchWindowTest, ItsKeysReachTheFilterAndCloseTheWindow) {
    app->window().patchItem()->trigger();  // View | Patch…
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Sent to the table, so the shortcut has to work while the focus is away from the filter.
    // Ctrl+W is then sent to the filter field, which must not keep the key for itself.
    QTest::keyClick(window().patchTable(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window().patchFilter());
    QTest::keyClick(window().patchFilter(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(PatchWindowTest, DiscoverAllGoesThroughItsActionsAndShowsTheirProgress) {
    ui::PatchWindow& w = window();
    // SetUp leaves the application's own actions in place. The test takes them away, which
    // disables the button, and then puts the recorder in.
    EXPECT_NE(w.actions(), nullptr);  // the application's RDM side
    app->patchCommands().setActions(nullptr);
    EXPECT_FALSE(w.discoverAllButton()->isEnabled());  // no RDM side
    RecordingActions actions;
    app->patchCommands().setActions(&actions);
    EXPECT_TRUE(w.discoverAllButton()->isEnabled());
    EXPECT_FALSE(w.cancelDiscoverAllButton()->isEnabled());

    // The recorder only counts the call and discovers nothing, so the test itself reports progress
    // and the end to the window, as a real run would.
    w.discoverAllButton()->click();
    EXPECT_EQ(actions.discovered, 1);
    // While a run is on, the two buttons swap: Discover All is disabled and Cancel enabled.
    EXPECT_FALSE(w.discoverAllButton()->isEnabled());
    EXPECT_TRUE(w.cancelDiscoverAllButton()->isEnabled());
    // 3 of 10 nodes is shown as 30%, while the bar keeps the raw figures.
    w.showDiscoveryProgress(3, 10);
    EXPECT_EQ(w.discoverAllProgress()->maximum(), 10);
    EXPECT_EQ(w.discoverAllProgress()->value(), 3);
    EXPECT_EQ(w.statusLine()->currentMessage().toStdString(), "Discover All: 30%");
    w.cancelDiscoverAllButton()->click();
    EXPECT_EQ(actions.cancelled, 1);
    // The end is reported separately from the cancel click. After it the buttons are back in their
    // idle state and the bar is at 0.
    w.showDiscoveryFinished("Discover All cancelled after 3 of 10 nodes");
    EXPECT_EQ(w.statusLine()->currentMessage().toStdString(),
              "Discover All cancelled after 3 of 10 nodes");
    EXPECT_TRUE(w.discoverAllButton()->isEnabled());
    EXPECT_FALSE(w.cancelDiscoverAllButton()->isEnabled());
    EXPECT_EQ(w.discoverAllProgress()->value(), 0);
    // The recorder is a local of this test, so its pointer is withdrawn before it goes out of
    // scope.
    app->patchCommands().setActions(nullptr);
}

TEST_F(PatchWindowTest, ExportWritesTheShownRowsInTheVisibleColumns) {
    QHeaderView* header = window().patchTable()->horizontalHeader();
    // Hides the columns other than four, so the file must leave the hidden ones out of both its
    // heading and its rows.
    for (int column = 0; column < PatchModel::kColumnCount; ++column) {
        const bool kept = column == PatchModel::UniverseColumn ||
                          column == PatchModel::StartColumn || column == PatchModel::LabelColumn ||
                          column == PatchModel::ClashColumn;
        header->setSectionHidden(column, !kept);
    }
    window().patchFilter()->setText("Spot 1");  // its label, and the clash cell naming it
    QTemporaryDir dir;
    dialogs->exportPath = dir.filePath("patch.csv");
    app->window().exportPatchItem()->trigger();
    EXPECT_EQ(dialogs->exportTitles, QStringList{"Export Patch"});
    EXPECT_EQ(dialogs->exportSuggestions, QStringList{"zeph-patch.csv"});
    QFile file(dialogs->exportPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The clash cell contains a comma and is therefore quoted. The universe is written as shown,
    // counted from 1, and the rows keep the order of the table.
    EXPECT_EQ(file.readAll().toStdString(),
              "Universe,Start,Label,Clash\r\n"
              "2,1,Spot 1,\"Spot 2 (192.168.1.51 port 2, 10-25)\"\r\n"
              "2,10,Spot 2,\"Spot 1 (192.168.1.51 port 2, 1-16)\"\r\n");
    // The same message is expected in both windows, as the export item sits in the main window and
    // the rows in the patch window.
    const std::string outcome = ("2 fixtures exported to " + dialogs->exportPath).toStdString();
    EXPECT_EQ(patchMessage(), outcome);
    EXPECT_EQ(app->window().statusLine()->currentMessage().toStdString(), outcome);

    // A directory that does not exist makes the export fail. The message is checked up to the
    // path.
    dialogs->exportPath = dir.filePath("missing/patch.csv");
    app->window().exportPatchItem()->trigger();
    EXPECT_TRUE(window().statusLine()->currentMessage().startsWith(
        "Could not export the patch to " + dialogs->exportPath));
}

}  // namespace
