// The Fixtures tab on the real window, the application's RDM layer on the
// fake endpoint and fake fixtures: the node's ports read when the tab shows,
// the editor's checks (a red field is never sent), and the status line's
// outcome of each change: confirmed, the NACK's name, no answer.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "commands/AppFixture.h"
#include "panels/ControlValues.h"
#include "panels/FieldValidation.h"
#include "panels/FixturesPanel.h"
#include "rdm/FakeFixtures.h"
#include "ui/PatchWindow.h"

namespace zeph::testing {
namespace {

using panels::FieldValidation;
using protocol::RdmUid;

const QString kIp = QStringLiteral("192.168.1.50");
// Manufacturer ID first, then device ID, which the tab prints as 7FF1:00000111.
const RdmUid kWash1{0x7FF1, 0x111}, kWash2{0x7FF1, 0x112}, kHazer{0x7FF4, 0x401};

// SetUp() only plugs in fake fixtures; no application runs until a test calls start() or
// startAndOpen(). A test can therefore still change the fakes before the first request, for
// example silence the node. Afterwards the panel is driven through its widgets, and results are
// awaited on the button or the status line because the answers arrive through the event loop.
class FixturesTab : public AppFixture {
protected:
    void SetUp() override {
        rdmTiming = RdmWire::fastTiming();
        FakeFixture wash1{kWash1};
        wash1.label = "Wash FOH 1";
        FakeFixture wash2{kWash2};
        wash2.label = "Wash FOH 2";
        // The first wash fills slots 1 to 8, so the second begins right behind it.
        wash2.startAddress = 9;
        FakeFixture hazer{kHazer};
        hazer.personalities = {{2, "Haze, fan"}, {4, "Haze, fan, timer"}};
        // The two numbers are the node's port and its zero-based port-address. The tab shows the
        // latter one higher: port 1 at 0 is "universe 1".
        fixtures.plug(kIp, 1, 0, {wash1, wash2});
        fixtures.plug(kIp, 3, 2, {hazer});
        // An empty list is a port that answers with no fixtures, shown as "0 fixtures", which is
        // different from "no answer".
        fixtures.plug(kIp, 2, 1, {});
        fixtures.plug(kIp, 4, 3, {});
    }
    void startAndOpen() {
        start();
        PollReply node = zeph4(kIp, 4, 2);
        // Has to agree with the port-addresses given to plug() in SetUp(), or the fixtures would
        // sit on universes this node does not have.
        node.firstUniverse = 0;  // four outputs, port-addresses 0 to 3
        open(node);
        // Showing the tab is what starts the reading of the ports, so the node is opened first.
        app->window().deviceTabs()->setCurrentIndex(ui::MainWindow::DeviceFixturesTab);
    }
    panels::FixturesPanel& panel() { return app->window().fixtures(); }
    // Discover is disabled while the ports are being read, so its return marks the end of a
    // reading, including one that got no answer.
    bool read() {
        return QTest::qWaitFor([&] { return panel().discover->isEnabled(); }, 5000);
    }
    // Ports are counted from 1 as on the tab, rows from 0.
    void select(int port, int row) {
        QTableView* table = panel().ports[std::size_t(port - 1)].table;
        table->selectRow(row);
    }
    QString status() { return app->window().statusLine()->currentMessage(); }
    // Waits for the text to appear anywhere in the message, for outcomes that depend on a
    // fixture's answer. Checks made within the panel itself are read from status() without a wait.
    bool statusSays(const QString& text) {
        return QTest::qWaitFor([&] { return status().contains(text); }, 5000);
    }
    // The SETs that went out.
    int sets() {
        int n = 0;
        for (const FakeDatagramLink::Sent& s : link->sent()) {
            const auto rdm = protocol::parseArtRdmMessage(discovery::toDatagram(s.datagram));
            n += rdm && rdm->message.commandClass == protocol::RdmCommandClass::SetCommand;
        }
        return n;
    }
    // The link is looked up when it is needed, not copied here, as this member is built before a
    // test has started the application.
    FakeFixtures fixtures{[this] { return link; }};
};

TEST_F(FixturesTab, ShowsEachRdmPortsTableWhenTheTabFirstShows) {
    startAndOpen();
    ASSERT_TRUE(read());
    EXPECT_EQ(panel().nodeStatus->text(), "3 fixtures on 4 ports");
    EXPECT_EQ(panel().ports[0].box->title(), "Port 1 (universe 1): 2 fixtures");
    EXPECT_EQ(panel().ports[1].box->title(), "Port 2 (universe 2): 0 fixtures");
    const QAbstractItemModel* port1 = panel().ports[0].table->model();
    ASSERT_EQ(port1->rowCount(), 2);
    const auto cell = [port1](int row, int column) {
        return port1->index(row, column).data().toString();
    };
    // Row 1 is the second wash, whose label and address differ from the defaults, so a mix-up of
    // rows would be seen.
    EXPECT_EQ(cell(1, 0), "7FF1:00000112");
    EXPECT_EQ(cell(1, 1), "Lumen Works");
    EXPECT_EQ(cell(1, 3), "Wash FOH 2");
    EXPECT_EQ(cell(1, 4), "9");   // start
    EXPECT_EQ(cell(1, 5), "8");   // footprint
    // Start 9 plus 8 slots less 1.
    EXPECT_EQ(cell(1, 6), "16");  // end
    EXPECT_EQ(cell(1, 7), "1: 8ch RGBW");
    EXPECT_TRUE(status().contains("3 fixtures on 4 ports")) << status().toStdString();
    EXPECT_FALSE(fixtures.asked.empty());
}

TEST_F(FixturesTab, ANodeWithoutAnyRdmAnswerSaysSoOnTheTab) {
    // Set before the start, so that even the first request goes unanswered; the reading must still
    // end and give the button back.
    fixtures.silentNodes.insert(kIp);
    startAndOpen();
    ASSERT_TRUE(read());
    EXPECT_EQ(panel().nodeStatus->text(), "No RDM answer from this node");
    EXPECT_EQ(panel().ports[0].box->title(), "Port 1 (universe 1): no answer");
}

TEST_F(FixturesTab, RedFieldsAreNeverSentAndEachChangeEndsOnTheStatusLine) {
    startAndOpen();
    ASSERT_TRUE(read());
    select(1, 0);
    EXPECT_TRUE(panel().editBox->isEnabled());
    EXPECT_EQ(panel().startAddress->text(), "1");
    EXPECT_EQ(panel().label->text(), "Wash FOH 1");
    // The descriptions of the personalities not in use come in after the selection, so the list
    // needs a moment to fill.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel().personality->itemText(1) == "2: 4ch RGBW (4 slots)"; }, 3000));
    EXPECT_EQ(panel().personality->currentText(), "1: 8ch RGBW (8 slots)");

    // 506 + 8 slots - 1 passes 512; a label of other than ASCII.
    typeInto("fixtureStartAddress", "506");
    EXPECT_EQ(panels::background(panel().startAddress), FieldValidation::invalidColour());
    EXPECT_EQ(panel().startAddress->toolTip(),
              "DMX start address: 1 to 505, so that its 8 slots end by 512");
    typeInto("fixtureLabel", "W");
    // The event carries its text directly, which puts in a letter outside ASCII without needing a
    // key for it. Together with the calls around it this makes "Wäsche".
    QTest::sendKeyEvent(QTest::Click, panel().label, Qt::Key_unknown, QStringLiteral("ä"),
                        Qt::NoModifier);
    QTest::keyClicks(panel().label, "sche");
    EXPECT_EQ(panels::background(panel().label), FieldValidation::invalidColour());
    click("fixtureApply");
    // Both faults are reported in one message, and one red field holds back the whole Apply. No
    // wait is needed, as nothing went out.
    EXPECT_EQ(
        status(),
        "Nothing sent to Wash FOH 1 (7FF1:00000111): DMX start address 506: 1 to 505, so that its "
        "8 slots end by 512; Device label \"Wäsche\": up to 32 printable ASCII characters");
    // The 4-slot personality leaves room for 506; the label put right.
    panel().personality->setCurrentIndex(1);
    // QComboBox emits activated() when the user picks an entry, not on setCurrentIndex(), so the
    // test has to emit it for the panel to react.
    emit panel().personality->activated(1);
    // The address was not typed again: the new footprint alone moves its limit to 512 - 4 + 1 =
    // 509, and 506 turns green.
    EXPECT_EQ(panels::background(panel().startAddress), FieldValidation::validColour());
    EXPECT_EQ(panel().footprint->text(), "4 slots: 506 to 509");
    typeInto("fixtureLabel", "Wash Left");
    click("fixtureApply");
    // Three changes from one Apply, each with its own outcome. The personality stands before the
    // address, since 506 fits only with the smaller footprint.
    EXPECT_TRUE(
        statusSays("Wash FOH 1 (7FF1:00000111): DMX personality 2 confirmed; DMX start address 506 "
                   "confirmed; device label \"Wash Left\" confirmed"))
        << status().toStdString();
    // Asks the fake fixture itself, so that "confirmed" is more than the panel's word.
    EXPECT_EQ(fixtures.fixture(kWash1)->startAddress, 506);
    const QAbstractItemModel* port1 = panel().ports[0].table->model();
    EXPECT_EQ(port1->index(0, 3).data().toString(), "Wash Left");
    EXPECT_EQ(port1->index(0, 6).data().toString(), "509");
    // A confirmed value is no longer an edit, so the green goes away.
    EXPECT_EQ(panels::background(panel().startAddress), panel().neutralBackground());

    // A refusal by name; no answer.
    fixtures.nackSets = protocol::RdmNackReason::WriteProtect;
    // 20 is within the rule, so it does go out and the refusal comes from the fixture. The message
    // already uses the new label.
    typeInto("fixtureStartAddress", "20");
    click("fixtureApply");
    EXPECT_TRUE(
        statusSays("Wash Left (7FF1:00000111): DMX start address 20 refused: NR_WRITE_PROTECT"))
        << status().toStdString();
    // The NACK is switched off first, so the next case tests silence alone.
    fixtures.nackSets.reset();
    fixtures.silentFixtures.insert(kWash1);
    click("fixtureIdentify");
    EXPECT_TRUE(statusSays("Wash Left (7FF1:00000111): identify on: no answer"))
        << status().toStdString();
    EXPECT_FALSE(panel().identify->isChecked());  // back to what the fixture told
}

// Every port has a table with a selection of its own, while the editor shows a single fixture.
// Picking one on port 3 must therefore empty the selection on port 1.
TEST_F(FixturesTab, OneFixtureIsSelectedAcrossThePortsTables) {
    startAndOpen();
    ASSERT_TRUE(read());
    select(1, 1);
    EXPECT_EQ(panel().editBox->title(), "Fixture Wash FOH 2 (7FF1:00000112)");
    select(3, 0);
    EXPECT_TRUE(panel().ports[0].table->selectionModel()->selectedRows().isEmpty());
    // The hazer was given no label, so the title falls back to the UID alone.
    EXPECT_EQ(panel().editBox->title(), "Fixture 7FF4:00000401");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return panel().personality->count() == 2 &&
                   panel().personality->itemText(0) == "1: Haze, fan (2 slots)";
        },
        3000));
    // Discover flushes the node's tables and reads them again.
    link->clearSent();
    // The record of sent packets was emptied just before, so the count below holds this Discover
    // and not the reading at the start.
    click("discoverFixtures");
    // The button must go off within the click itself. Otherwise read() would return at once,
    // before anything had been flushed.
    EXPECT_FALSE(panel().discover->isEnabled());
    ASSERT_TRUE(read());
    int flushes = 0;
    for (const FakeDatagramLink::Sent& s : link->sent()) flushes += opCodeOf(s.datagram) == 0x8200;
    // One for each of the four ports, the two empty ones included.
    EXPECT_EQ(flushes, 4);
}

}  // namespace
}  // namespace zeph::testing

namespace zeph::testing {
namespace {

// The patch window's Discover All goes through the RDM side: every listed
// node with RDM ports, the progress and outcome in its window; opening a
// fixture from it shows the fixture on its node's Fixtures tab.
TEST_F(FixturesTab, ThePatchWindowsDiscoverAllAndOpenFixtureReachTheRdmSide) {
    // The node is only listed here, not opened, so no reading from the Fixtures tab can supply the
    // fixtures found below.
    start();
    PollReply node = zeph4(kIp, 4, 2);
    node.firstUniverse = 0;
    list(node);
    list(byOem("192.168.1.60", kOemVoxir4Pro, 4, 1));  // a pixel controller: no RDM
    ui::PatchWindow& patch = app->window().patchWindow();
    ASSERT_TRUE(patch.discoverAllButton()->isEnabled());
    patch.discoverAllButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return patch.discoverAllButton()->isEnabled(); }, 5000));
    // One node and not two: the pixel controller is in the list as well, but is left out of the
    // count.
    EXPECT_EQ(patch.statusLine()->currentMessage(), "Discover All: 3 fixtures on 1 node");
    EXPECT_EQ(app->fixtureStore().size(), 3);
    EXPECT_EQ(patch.discoverAllProgress()->value(), 0);  // back at rest

    // Brings up the node, its tab and the row in one call. The checks below do not wait, as
    // Discover All has already stored the fixtures.
    ASSERT_TRUE(app->patchCommands().openFixture(kIp, 1, kWash2));
    EXPECT_EQ(app->window().deviceTabs()->currentIndex(), ui::MainWindow::DeviceFixturesTab);
    EXPECT_EQ(panel().editBox->title(), "Fixture Wash FOH 2 (7FF1:00000112)");
    // value(0) yields an invalid index with row -1 if nothing is selected, so a missing selection
    // fails the comparison instead of reading past the list.
    EXPECT_EQ(panel().ports[0].table->selectionModel()->selectedRows().value(0).row(), 1);
}

}  // namespace
}  // namespace zeph::testing
