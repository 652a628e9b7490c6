// The main window's layout: every outlet of docs/outlets.md exists once with
// its type, the window fits a 1366x768 screen, the keyboard reaches every
// part, and tabs follow the visibility of their views.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextStream>

#include "panels/ControlValues.h"
#include "ui/ElidedDisplay.h"
#include "panels/PixelOutputPanel.h"
#include "ui/MainWindow.h"
#include "ui/PatchWindow.h"

using zeph::ui::MainWindow;

namespace {

// One parsed row of the outlet table. The first test looks the name up among the window's
// children, checks the type with inherits(), so a subclass also passes, and expects the object to
// be enabled exactly when disabled is false.
struct Outlet {
    QString name;
    QString type;  // Qt class the object must inherit
    bool disabled;
};

// The rows of the outlet table: "| `name` | kind | QType ... | … | notes |".
QList<Outlet> readOutletTable() {
    // The path macro must expand to a string literal for QStringLiteral to accept it. A file that
    // cannot be opened gives an empty list, which the caller's size check turns into a failure.
    QFile file(QStringLiteral(ZEPH_OUTLETS_MD));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QList<Outlet> outlets;
    bool inTable = false;
    // Captures the name, the first word of the type cell, and everything from there to the row's
    // last bar. "| `scan` | button | QPushButton | x | disabled |" gives "scan", "QPushButton" and
    // " x | disabled ". A heading or separator row has no name in backticks and does not match.
    const QRegularExpression row(QStringLiteral(R"(^\| `(\w+)` \| [^|]+ \| (\w+)[^|]*\|(.*)\|\s*$)"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Every "## " heading sets the flag anew, so rows of the same shape in other sections are
        // ignored. A "### " heading does not start with "## " and leaves the flag as it is.
        if (line.startsWith(QLatin1String("## "))) inTable = line == QLatin1String("## Table");
        const auto match = row.match(line);
        if (inTable && match.hasMatch()) {
            // Only the last cell is searched for the word: section() with -1 takes what follows
            // the final remaining bar, so "disabled" in an earlier cell has no effect.
            const QString notes = match.captured(3).section(QLatin1Char('|'), -1);
            outlets.append({match.captured(1), match.captured(2), notes.contains(QLatin1String("disabled"))});
        }
    }
    return outlets;
}

// QObject itself has no enabled state, so widgets and actions are asked through their own classes.
// Any other object counts as enabled, which means its table row must not say "disabled".
bool isEnabled(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget->isEnabled();
    if (auto* action = qobject_cast<QAction*>(object)) return action->isEnabled();
    return true;
}

// Names Qt gives its own helper objects.
bool isQtInternal(QObject* object) {
    // Children of a tab bar are accepted whatever their name, because Qt names the bar's scroll
    // buttons without either prefix.
    const QString name = object->objectName();
    return name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1Char('_')) ||
           qobject_cast<QTabBar*>(object->parent());
}

// GoogleTest builds a new fixture for each test, so hidden views, the window size and the focus of
// one test do not carry over to the next. The window is a widget, so a QApplication must exist
// before the fixture is built.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindow window;

    // Brings the tab set to the front before choosing its tab, since a page gets its real geometry
    // only once it is laid out in view. Callers measure scroll ranges or walk the focus right
    // afterwards and rely on that.
    void showTab(QTabWidget* tabs, int index) {
        window.panelSets()->setCurrentWidget(tabs);
        tabs->setCurrentIndex(index);
        // The page's layout request, then the scroll area's that follows it.
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
    }
};

TEST_F(MainWindowTest, EveryOutletExistsOnceWithItsTypeAndStartState) {
    const QList<Outlet> outlets = readOutletTable();
    // Without this floor an unreadable file would give no rows, and the loop below would pass
    // without checking one outlet.
    ASSERT_GT(outlets.size(), 500) << "outlet table not read from " << ZEPH_OUTLETS_MD;
    QSet<QString> documented;
    for (const Outlet& outlet : outlets) {
        EXPECT_FALSE(documented.contains(outlet.name)) << "listed twice: " << outlet.name.toStdString();
        documented.insert(outlet.name);
        // The search is recursive, so one result proves both that the outlet exists and that no
        // second object shares its name at any depth. The size is asserted, not just expected,
        // because the lines below use the first element.
        const QList<QObject*> found = window.findChildren<QObject*>(outlet.name);
        ASSERT_EQ(found.size(), 1) << outlet.name.toStdString();
        EXPECT_TRUE(found.front()->inherits(outlet.type.toLatin1().constData()))
            << outlet.name.toStdString() << " is a " << found.front()->metaObject()->className()
            << ", not a " << outlet.type.toStdString();
        EXPECT_EQ(isEnabled(found.front()), !outlet.disabled) << outlet.name.toStdString();
    }
    // No object carries a name the table does not know (a misspelt outlet).
    for (QObject* object : window.findChildren<QObject*>()) {
        // The reverse check: unnamed objects cannot be matched with a row and are passed over, so
        // only a name that is set must be documented.
        if (object->objectName().isEmpty() || isQtInternal(object)) continue;
        EXPECT_TRUE(documented.contains(object->objectName())) << object->objectName().toStdString();
    }
}

// On a laptop's 1366x768 screen with a 44-pixel desktop panel, maximised
// with a 30-pixel title bar, a node open: the table's key columns and every
// tab's page beside them, no sideways scrolling; the DMX Ports and Pixel
// Outputs pages need no scrolling at all with what a node shows (a pixel
// controller's universe filters come only with firmware that has no
// alternate mappings).
TEST_F(MainWindowTest, FitsA1366x768ScreenWithTheTablesKeyColumnsBesideThePanels) {
    const QSize available(1366, 768 - 44);
    // boundedTo() takes the smaller width and the smaller height, so the result equals the hint
    // only if the hint fits in both directions.
    EXPECT_TRUE(window.minimumSizeHint().boundedTo(available) == window.minimumSizeHint());
    ASSERT_TRUE(MainWindow::isMaximisedOn(available));
    window.setWindowState(Qt::WindowNoState);  // not maximised to the test's own screen
    window.fitTo(available);
    // The title bar is left out of the window's own size: 768 - 44 - 30 gives 694 pixels of
    // height, at the full width of 1366.
    EXPECT_EQ(window.size(), QSize(1366, 768 - 44 - 30));
    window.show();

    // The key columns are the first five; hundreds of rows take a scroll bar's width.
    QTableView* table = window.deviceTable();
    // The scroll bar's width is added to the need, so the check still leaves room for it when the
    // table has too few rows to show one.
    int keyColumns = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < 5; ++column) keyColumns += window.nodeColumnWidths().at(column);
    EXPECT_LE(keyColumns, table->viewport()->width());

    zeph::panels::PixelOutputPanel& pixels = window.pixelOutputs();
    // Each pass measures one form of the Pixel Outputs page. Showing the filters and the alternate
    // mapping boxes together would ask for a height that no node needs.
    for (const bool early : {true, false}) {
        pixels.universeFilterBox->setVisible(early);
        for (zeph::panels::PixelOutputView* output : pixels.outputs) output->altMappingBox->setVisible(!early);
        QApplication::processEvents();  // the pages' layouts follow
        for (QTabWidget* tabs : {window.deviceTabs(), window.voxirDeviceTabs()}) {
            for (int i = 0; i < tabs->count(); ++i) {
                showTab(tabs, i);
                // Every page must be wrapped in a scroll area, because the scroll ranges are what
                // gets measured. The assertion ends the test before a null page is used.
                auto* page = qobject_cast<QScrollArea*>(tabs->widget(i));
                ASSERT_NE(page, nullptr);
                const std::string where = tabs->objectName().toStdString() + " tab " + std::to_string(i);
                // A scroll bar's maximum is 0 only when the content fits the viewport in that
                // direction; anything that sticks out becomes scroll range.
                EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0)
                    << where << " is cut off at the side: " << page->widget()->minimumSizeHint().width()
                    << " in " << page->viewport()->width();
                // Only these two pages must also fit in height; the other tabs may scroll
                // downwards. The tab set is compared as well as the index, since the two sets
                // number their tabs separately.
                const bool fitted = (tabs == window.deviceTabs() && i == MainWindow::DevicePortsTab) ||
                                    (tabs == window.voxirDeviceTabs() && i == MainWindow::VoxirOutputsTab);
                if (fitted) {
                    EXPECT_EQ(page->verticalScrollBar()->maximum(), 0)
                        << where << " is cut off below: " << page->widget()->minimumSizeHint().height()
                        << " in " << page->viewport()->height();
                }
            }
        }
    }
}

TEST_F(MainWindowTest, KeyboardReachesScanTheTableAndEachTabsFields) {
    window.show();
    window.activateWindow();
    // Focus moves and shortcuts work only in the active window, so the test cannot go on without
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Tab from the interface pop-up around the whole window.
    const auto walk = [](QWidget* start, int steps) {
        // Notes the focused widget before each Tab, so the start counts as the first step: 6 steps
        // record the start and at most five further stops. The loop ends early when nothing has
        // focus, so no key is sent to a null widget.
        start->setFocus(Qt::TabFocusReason);
        QSet<QString> reached;
        for (int i = 0; i < steps && QApplication::focusWidget(); ++i) {
            reached.insert(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return reached;
    };
    auto* ipSelect = window.findChild<QWidget*>(QStringLiteral("ipSelect"));
    // Four names are looked for in six steps, the first of which is the pop-up itself, so one
    // other stop may lie among them.
    const QSet<QString> column = walk(ipSelect, 6);
    for (const char* name : {"scan", "deviceTable", "nodeReport", "nodeReportRefresh"})
        EXPECT_TRUE(column.contains(QLatin1String(name))) << name;

    // Scan from anywhere: its mnemonic and F5.
    QSignalSpy scanned(window.findChild<QPushButton*>(QStringLiteral("scan")), &QPushButton::clicked);
    for (const QKeyCombination key : {QKeyCombination(Qt::AltModifier, Qt::Key_S), QKeyCombination(Qt::Key_F5)}) {
        // The count is taken anew for each key, so F5 cannot pass on the click that Alt+S made. A
        // mnemonic clicks a button with a short animation, and clicked may come only after the key
        // event returns, hence the wait of up to a second.
        const qsizetype before = scanned.count();
        QTest::keyClick(ipSelect, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(scanned.count() > before || scanned.wait(1000));
    }

    // One field stands for each page: reaching it from the tab bar shows that Tab enters the page
    // rather than passing it by.
    const struct {
        QTabWidget* tabs;
        int index;
        const char* field;
    } tabs[] = {
        {window.deviceTabs(), MainWindow::DeviceNetworkTab, "shortName"},
        {window.deviceTabs(), MainWindow::DevicePortsTab, "universe1Text"},
        {window.deviceTabs(), MainWindow::DeviceRecorderTab, "playbackEnable"},
        {window.voxirDeviceTabs(), MainWindow::VoxirNetworkTab, "shortNameVoxir"},
        {window.voxirDeviceTabs(), MainWindow::VoxirPortATab, "voxirUniverse1Text"},
        {window.voxirDeviceTabs(), MainWindow::VoxirOutputsTab, "outputRate"},
        {window.voxirDeviceTabs(), MainWindow::VoxirRecorderTab, "playbackEnableVoxir"},
    };
    for (const auto& tab : tabs) {
        showTab(tab.tabs, tab.index);
        // The tab bar is on the way from the node report, and the page's field follows it.
        const QSet<QString> reached = walk(ipSelect, 12);
        // This is the name Qt gives the bar of every QTabWidget, so both tab sets have it. Only
        // the set that showTab() brought forward can take the focus, which tells them apart.
        EXPECT_TRUE(reached.contains(QStringLiteral("qt_tabwidget_tabbar"))) << tab.field;
        // The second walk starts at the tab bar itself, so the field must be among the next seven
        // stops.
        EXPECT_TRUE(walk(tab.tabs->tabBar(), 8).contains(QLatin1String(tab.field))) << tab.field;
    }
}

TEST_F(MainWindowTest, TabIsHiddenExactlyWhileAllItsViewsAreHidden) {
    // The pointer is used as it comes, so every name passed here must belong to a widget in the
    // window.
    const auto view = [this](const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); };
    QTabWidget* dmx = window.deviceTabs();
    QTabWidget* pixel = window.voxirDeviceTabs();
    for (int i = 0; i < dmx->count(); ++i) EXPECT_TRUE(dmx->isTabVisible(i));

    // Nothing in this test shows the window, so the tabs have to follow the views' own hide and
    // show calls. isVisible() would be false for every view in a window that is not shown.
    view("recorderView")->hide();
    EXPECT_FALSE(dmx->isTabVisible(MainWindow::DeviceRecorderTab));
    EXPECT_TRUE(dmx->isTabVisible(MainWindow::DeviceControlTab));
    view("controlsView")->hide();
    EXPECT_FALSE(dmx->isTabVisible(MainWindow::DeviceControlTab));
    view("recorderView")->show();
    EXPECT_TRUE(dmx->isTabVisible(MainWindow::DeviceRecorderTab));

    // The four port views share one tab: it goes only when the last of them is hidden, and a
    // single one shown again brings it back.
    for (const char* port : {"port1View", "port2View", "port3View", "port4View"}) view(port)->hide();
    EXPECT_FALSE(dmx->isTabVisible(MainWindow::DevicePortsTab));
    view("port2View")->show();
    EXPECT_TRUE(dmx->isTabVisible(MainWindow::DevicePortsTab));

    view("voxirPort1View")->setVisible(false);
    EXPECT_FALSE(pixel->isTabVisible(MainWindow::VoxirPortATab));
    EXPECT_TRUE(pixel->isTabVisible(MainWindow::VoxirOutputsTab));
}

TEST_F(MainWindowTest, TheShortcutsPageListsEveryKeyAndEachKeyReachesItsCommand) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Split into lines so that contains() and indexOf() compare whole lines. That keeps "Ctrl+F:
    // Filter nodes" apart from the patch window's "Ctrl+F: Filter fixtures".
    const QStringList page = window.keyboardShortcutsText().split('\n');
    const auto action = [this](const char* name) { return window.findChild<QAction*>(name); };
    // The spies are connected before any key is sent and are never cleared. A count of exactly 1
    // at a command's turn therefore also shows that no earlier key set it off.
    QSignalSpy quit(action("quit"), &QAction::triggered);
    QSignalSpy shortcuts(action("keyboardShortcuts"), &QAction::triggered);
    QSignalSpy saved(action("saveNodeSettings"), &QAction::triggered);
    QSignalSpy loaded(action("loadNodeSettings"), &QAction::triggered);
    QSignalSpy closed(window.closeNodeItem(), &QAction::triggered);
    QSignalSpy scanned(window.scanButton(), &QPushButton::clicked);
    QSignalSpy refreshed(window.nodeReportRefresh(), &QPushButton::clicked);
    auto* table = window.findChild<QWidget*>(QStringLiteral("deviceTable"));
    const struct {
        const char* line;
        QKeyCombination key;
        // Called after the key was sent. Scan's check also accepts a click that comes within a
        // second, where the other counts must be right at once.
        std::function<bool()> reached;
    } keys[] = {
        {"F5: View | Scan", QKeyCombination(Qt::Key_F5),
         [&] { return scanned.count() > 0 || scanned.wait(1000); }},
        {"Ctrl+R: View | Refresh Node Report", QKeyCombination(Qt::ControlModifier, Qt::Key_R),
         [&] { return refreshed.count() == 1; }},
        {"Ctrl+F: Filter nodes", QKeyCombination(Qt::ControlModifier, Qt::Key_F),
         [this] { return QApplication::focusWidget() == window.nodeFilter(); }},
        {"F1: Help | Keyboard Shortcuts", QKeyCombination(Qt::Key_F1),
         [&] { return shortcuts.count() == 1; }},
        {"Ctrl+S: File | Save Node Settings", QKeyCombination(Qt::ControlModifier, Qt::Key_S),
         [&] { return saved.count() == 1; }},
        {"Ctrl+O: File | Load Node Settings", QKeyCombination(Qt::ControlModifier, Qt::Key_O),
         [&] { return loaded.count() == 1; }},
        {"Esc: Close Node", QKeyCombination(Qt::Key_Escape), [&] { return closed.count() == 1; }},
        {"Ctrl+P: View | Patch", QKeyCombination(Qt::ControlModifier, Qt::Key_P),
         [this] {
             // The patch window may take the activation when it opens. Whether it was shown is
             // noted before it is closed, and the main window must be active again or the next
             // shortcut would not reach it.
             const bool shown = window.patchWindow().isVisible();
             window.patchWindow().close();
             window.activateWindow();
             return shown && QTest::qWaitForWindowActive(&window);
         }},
        // Last: it closes the window.
        {"Ctrl+Q: File | Quit", QKeyCombination(Qt::ControlModifier, Qt::Key_Q),
         [&] { return quit.count() == 1; }},
    };
    for (const auto& key : keys) {
        EXPECT_TRUE(page.contains(QLatin1String(key.line))) << key.line;
        // An earlier key may have moved the focus, as Ctrl+F does to the filter, so each key
        // starts from the table again.
        table->setFocus();
        QTest::keyClick(table, key.key.key(), key.key.keyboardModifiers());
        EXPECT_TRUE(key.reached()) << key.line;
    }
    // Nothing else has a key: the page lists exactly these, then the patch window's own.
    const QStringList patchKeys{"Ctrl+W: File | Close Patch Window", "Ctrl+F: Filter fixtures"};
    // indexOf() gives -1 for a missing heading, and 0 would mean that no main window keys stand
    // above it; both fail here.
    const qsizetype patchHeading = page.indexOf("In the patch window");
    ASSERT_GT(patchHeading, 0);
    for (const QString& line : patchKeys)
        EXPECT_GT(page.indexOf(line), patchHeading) << line.toStdString();
    // Every line with ": " counts as a key, so a heading must not contain that text. Nine keys
    // above and two of the patch window make 11; a line added to the page without an entry here
    // fails the count.
    const auto listed = std::count_if(page.begin(), page.end(), [](const QString& line) {
        return line.contains(QLatin1String(": "));
    });
    EXPECT_EQ(listed, std::size(keys) + patchKeys.size())
        << window.keyboardShortcutsText().toStdString();
}

TEST_F(MainWindowTest, ALongNodeReportIsShownCutWithTheWholeTextInItsTooltip) {
    window.show();
    showTab(window.deviceTabs(), MainWindow::DeviceNetworkTab);  // a node open: the column is narrow
    QLineEdit* report = window.nodeReport();
    auto* display = report->findChild<zeph::ui::ElidedDisplay*>();
    ASSERT_NE(display, nullptr);
    // The tags are part of the text on purpose: Qt shows a tooltip that looks like markup as rich
    // text, so unescaped they would vanish from it. Reading the tooltip back as HTML must return
    // them literally.
    const QString whole = QStringLiteral("#0001 [0042] <b>Power On Tests successful</b>, DMX ports 1-4 all ok!");
    zeph::panels::setText(report, whole);
    QApplication::processEvents();
    EXPECT_EQ(report->text(), whole);  // what the behaviour set, unchanged
    EXPECT_EQ(QTextDocumentFragment::fromHtml(report->toolTip()).toPlainText(), whole);
    const QString shown = display->shownText();
    // The cut text ends in an ellipsis (U+2026). With that one character taken off, the rest must
    // be the beginning of the report, so the cut is at the end and not in the middle.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
    EXPECT_LT(report->fontMetrics().horizontalAdvance(shown), report->width());

    // Focused, the field scrolls through the whole text; a short report shows as it is.
    report->setFocus();
    // This test does not wait for the window to become active, so the focus may not arrive. The
    // whole text is checked only when it did.
    if (report->hasFocus()) {
        EXPECT_EQ(display->shownText(), whole);
    }
    report->clearFocus();
    zeph::panels::setText(report, QStringLiteral("#0001 [0001] OK"));
    EXPECT_EQ(display->shownText(), "#0001 [0001] OK");
    // An empty report must also clear the tooltip, or the previous report would still show on
    // hover.
    zeph::panels::setText(report, QString());
    EXPECT_EQ(report->toolTip(), "");
}

TEST_F(MainWindowTest, NodeColumnsFitASeventeenCharacterNameAndAnAddressSideBySide) {
    window.show();
    QTableView* table = window.deviceTable();
    const QStringList names{"Stage Left Truss2", "FOH DIMMER RACK 2", "Upstage Truss DMX"};
    // The rows pair the longest dotted address, 15 characters, with names of exactly 17
    // characters, one of them mostly capitals, which need more width.
    QStandardItemModel model(0, 2);
    for (const QString& name : names)
        model.appendRow({new QStandardItem("255.255.255.255"), new QStandardItem(name)});
    // The view does not take ownership of the model. The local model is destroyed before the
    // fixture's window, and the view then falls back to an empty one.
    table->setModel(&model);
    const QList<int>& widths = window.nodeColumnWidths();
    ASSERT_GE(widths.size(), 2);
    // The columns get the window's own widths explicitly, so the comparison below tests those
    // numbers and not whatever the header chose for the new model.
    for (int column = 0; column < 2; ++column) table->horizontalHeader()->resizeSection(column, widths[column]);
    QApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(table);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QModelIndex index = model.index(row, column);
            // The delegate elides a text wider than its cell less this size.
            EXPECT_LE(table->itemDelegate()->sizeHint(option, index).width(), table->columnWidth(column))
                << index.data().toString().toStdString();
        }
    }
    // Both in view in the node pane as it starts.
    EXPECT_LE(widths[0] + widths[1], table->viewport()->width());
}

}  // namespace
