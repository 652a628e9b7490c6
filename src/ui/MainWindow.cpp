/*
 * Builds the main window and fits its layout to the screen and to whether a node is open. A
 * splitter holds the node column on the left and, on the right, a stack of two tab sets and a
 * hint. The builders run in a fixed order, since later ones use widgets and actions made by
 * earlier ones; the column widths and pages they record then decide the starting size. Afterwards
 * showPanelSide() follows the stack, hiding the right side behind the standard hint and keeping
 * the open split for its return. The help and About texts are composed at the end.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/FirmwareUploadTexts.h"
#include "discovery/Discovery.h"
#include "panels/DmxPortPanel.h"
#include "panels/FixturesPanel.h"
#include "panels/NetworkPanel.h"
#include "panels/PanelWidgets.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderControlsPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "ui/ElidedDisplay.h"
#include "ui/FilterField.h"
#include "ui/PatchWindow.h"
#include "panels/RowTable.h"
#include "ui/TabAutoHide.h"
#include "ui/Version.h"
#include "ui/WheelGuard.h"

namespace zeph::ui {

using panels::PanelCopy;

namespace {

// The node column's narrowest width, and the window's starting height where
// the screen says nothing.
constexpr int kNodeColumnWidth = 300;
// Also the least height fitTo() asks for, even on a lower screen.
constexpr int kWindowHeight = 680;
// Left of a screen's available area for the window's frame; a maximised
// window has only its title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 60;
constexpr int kTitleBarHeight = 30;
// The columns a technician reads while a node is open: IP address, name,
// status, model and firmware.
constexpr int kKeyColumns = 5;
// Screens narrower than this start with the window maximised: a laptop's
// 1366 pixels hold the key columns beside the panels only without a frame.
constexpr int kMaximisedBelow = 1440;

// A tab page that scrolls when its panels are taller or wider than the window.
QScrollArea* scrollPage(QWidget* content) {
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    // A scroll area takes the keyboard focus by default; without this, Tab would stop on the page
    // itself before reaching its controls.
    page->setFocusPolicy(Qt::NoFocus);
    content->setContentsMargins(6, 6, 6, 6);
    // The page owns the content from here on and, being resizable, stretches it to its own size
    // when there is room.
    page->setWidget(content);
    return page;
}

// A page of views side by side, each given its stretch; views narrower than
// the page keep to its left.
QScrollArea* rowPage(const QList<QWidget*>& views, const QList<int>& stretches) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Views without an entry in the list get a stretch of 1, so an empty list, as for the DMX
    // ports, shares the width equally.
    for (int i = 0; i < views.size(); ++i) row->addWidget(views[i], stretches.value(i, 1), Qt::AlignTop);
    // With a stretch of 0 beside views that have one, this spacer gets width only when the views
    // have reached their maximum width.
    row->addStretch(0);
    return scrollPage(content);
}

// The buttons arrive without a parent and are owned by the corner widget afterwards. Their order
// in the list is their order from left to right.
QWidget* cornerButtons(QTabWidget* tabs, const QList<QPushButton*>& buttons) {
    auto* corner = new QWidget(tabs);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 4, 2);
    for (QPushButton* button : buttons) {
        button->setParent(corner);
        row->addWidget(button);
    }
    return corner;
}

}  // namespace

// The order matters. buildMenus() uses the scan action and the report's Refresh button from the
// node column, and the patch window takes the export action from the menus. fitTo() needs the
// splitter with both sides in it, the measured column widths and the fitted pages. showPanelSide()
// comes last, so that the split it saves before hiding the panels is the fitted one.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("zEPH Configuration"));

    auto* splitter = m_columnSplitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildNodeColumn());
    buildPanelSets();
    splitter->addWidget(m_panelSets);
    // When the window is resized, the panels take the change in width and the node column keeps
    // its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    buildMenus();
    buildStatusLine();
    m_patchWindow = new PatchWindow(m_exportPatch, this);
    panels::finishPanels(this);

    // Without a screen the fallback is 1366 pixels wide, which is below kMaximisedBelow, so the
    // window starts maximised.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    fitTo(available.size());
    if (isMaximisedOn(available.size())) setWindowState(windowState() | Qt::WindowMaximized);
    showPanelSide();
}

// The limit itself does not count: 1439 pixels maximise, 1440 do not.
bool MainWindow::isMaximisedOn(QSize available) { return available.width() < kMaximisedBelow; }

// Works on the available area less the window's frame. Say 1920 by 1080 is available, the panels
// need 900, the handle 5 and all node columns 850: the client area is 1904 by 1020, the room 1904
// - 5 - 900 = 999, the node column 850 and the window 1755 wide. With less room the node column
// shrinks, but not below its key columns; the panels then get what is left and scroll.
void MainWindow::fitTo(QSize available) {
    const bool maximised = isMaximisedOn(available);
    const QSize frame = maximised ? QSize(0, kTitleBarHeight) : QSize(kFrameWidth, kFrameHeight);
    const QSize client = available - frame;
    // The panels take what their widest fitted page needs, the node column the
    // rest: on a laptop the key columns, on a larger screen every column.
    const int panelsWidth = fittedPanelsWidth();
    const int handle = m_columnSplitter->handleWidth();
    const int room = client.width() - handle - panelsWidth;
    // The lower bound cannot exceed the upper, as std::clamp requires: the key columns are the
    // first five of the eight measured, and no width is negative.
    const int nodeColumn = std::clamp(room, std::max(kNodeColumnWidth, nodeColumnWidth(kKeyColumns)),
                                      std::max(kNodeColumnWidth, nodeColumnWidth(int(m_nodeColumnWidths.size()))));
    // A maximised window has the full client width whatever its columns need, so the sizes below
    // have to add up to that.
    const int width = maximised ? client.width() : std::min(nodeColumn + handle + panelsWidth, client.width());
    resize(width, std::max(kWindowHeight, client.height()));
    m_columnSplitter->setSizes({nodeColumn, width - nodeColumn - handle});
}

// The width at which the first columns show without sideways scrolling, room for the vertical
// scroll bar included. With margins of 6 and 3, a table frame of 1, a scroll bar of 15 and five
// columns of 120, that is 9 + 2 + 15 + 600 = 626. A count beyond the measured columns adds nothing
// more. Depends on buildNodeColumn() having filled m_nodeColumnWidths.
int MainWindow::nodeColumnWidth(int columns) const {
    const QMargins margins = m_columnSplitter->widget(0)->layout()->contentsMargins();
    int width = margins.left() + margins.right() + 2 * m_deviceTable->frameWidth() +
                m_deviceTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < columns && column < m_nodeColumnWidths.size(); ++column)
        width += m_nodeColumnWidths[column];
    return width;
}

// Asks the content of each page for its width, not the page: a scroll area's own minimum is small
// because it can scroll. Hints of 700 and 820 with a frame of 2 give 820 + 4 + 2 = 826.
int MainWindow::fittedPanelsWidth() const {
    int content = 0;
    for (const QScrollArea* page : m_fittedPages)
        content = std::max(content, page->widget()->minimumSizeHint().width());
    // The tab widget's frame on both sides.
    const int frame = m_deviceTabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_deviceTabs);
    return content + 2 * frame + 2;
}

// Index 0 is the DMX copy and 1 the Voxir copy, here and in the two recorder arrays. The panels
// exist once buildPanelSets() has run.
panels::NetworkPanel& MainWindow::network(PanelCopy copy) const {
    return *m_network[copy == PanelCopy::Voxir ? 1 : 0];
}

// Ports count from 1, the array from 0: port 1 is m_ports[0], and port 0 is not valid.
panels::DmxPortPanel& MainWindow::port(int port) const { return *m_ports.at(port - 1); }

panels::RecorderOptionsPanel& MainWindow::recorderOptions(PanelCopy copy) const {
    return *m_recorderOptions[copy == PanelCopy::Voxir ? 1 : 0];
}

panels::RecorderControlsPanel& MainWindow::recorderControls(PanelCopy copy) const {
    return *m_recorderControls[copy == PanelCopy::Voxir ? 1 : 0];
}

// The right side is hidden only while the hint is current and carries the standard text; a hint
// with other text stays visible. The stack's currentChanged signal leads here, but a change of the
// hint's text alone does not emit it, so such a change needs a call of its own.
void MainWindow::showPanelSide() {
    const bool shown = m_panelSets->currentWidget() != m_noSelectionHint ||
                       m_noSelectionHint->text() != noSelectionText();
    // Beyond saving work, this protects m_openSplit: a second call while hidden would overwrite it
    // with the state of the closed splitter.
    if (shown == !m_panelSets->isHidden()) return;
    if (!shown) m_openSplit = m_columnSplitter->saveState();
    m_panelSets->setVisible(shown);
    if (!shown) return;
    // Has to follow setVisible(), so that the saved sizes are shared out between two visible
    // sides.
    m_columnSplitter->restoreState(m_openSplit);
    // The narrower table may scroll sideways, and its scroll bar covers the last row.
    if (m_deviceTable->currentIndex().isValid()) m_deviceTable->scrollTo(m_deviceTable->currentIndex());
}

// The split with both sides open, whichever way the window looks now. While the panels are hidden,
// the splitter's own state would describe the closed layout, so the one saved by showPanelSide()
// is returned.
QByteArray MainWindow::openSplitState() const {
    return m_panelSets->isHidden() ? m_openSplit : m_columnSplitter->saveState();
}

// Takes a state from openSplitState(). The splitter itself checks it by trying it on; if it is
// refused, the result is false and m_openSplit stays as it was.
bool MainWindow::restoreOpenSplitState(const QByteArray& state) {
    const bool hidden = m_panelSets->isHidden();
    // Read before the trial, which replaces the current sizes.
    const QByteArray before = m_columnSplitter->saveState();
    if (!m_columnSplitter->restoreState(state)) return false;
    if (hidden) {
        // Kept for the next showing; the splitter stays as it was meanwhile.
        m_openSplit = state;
        m_columnSplitter->restoreState(before);
        // Keeps isHidden() true after the two restores, since showPanelSide() and openSplitState()
        // go by it.
        m_panelSets->hide();
    }
    return true;
}

// More than a wording: showPanelSide() compares the hint with this text to tell "nothing selected"
// from any other message in the hint.
QString MainWindow::noSelectionText() { return tr("Select a node in the list to see its settings"); }

void MainWindow::closeEvent(QCloseEvent* event) {
    // The guard is optional and returns false to keep the window open. It is asked before anything
    // closes, so a refusal leaves the patch window open too.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    // The patch window goes with it: the program ends with its main window.
    m_patchWindow->close();
    QMainWindow::closeEvent(event);
}

// The initialisers are matched by position, and several neighbours share a type, so two swapped
// entries would still compile. In each pair the DMX copy comes before the Voxir copy. All pointers
// are dereferenced, so this is valid only after buildPanelSets().
panels::WindowPanels MainWindow::panels() const {
    return {*m_network[0],          *m_network[1],          m_ports,
            *m_portA,               *m_pixelOutputs,        *m_recorderOptions[0],
            *m_recorderOptions[1],  *m_recorderControls[0], *m_recorderControls[1],
            *m_deviceTabs,          *m_voxirDeviceTabs};
}

// Stacks the interface pop-up, scan row, filter, table and node report from top to bottom, and
// keeps the widgets used later in members. It also measures the table's columns for fitTo(), and
// creates the scan action that buildMenus() puts into the View menu.
QWidget* MainWindow::buildNodeColumn() {
    using namespace panels;
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 8, 3, 8);

    auto* ipSelect = m_ipSelect = makeCombo(column, QStringLiteral("ipSelect"));
    ipSelect->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* ipLabel = new QLabel(tr("&Interface:"), column);
    ipLabel->setBuddy(ipSelect);
    layout->addWidget(ipLabel);
    layout->addWidget(ipSelect);

    auto* scan = m_scan = makeButton(column, QStringLiteral("scan"), tr("&Scan"));
    scan->setToolTip(tr("Poll the network for nodes (F5)"));
    // In the View menu too. F5 on every desktop (QKeySequence::Refresh is Ctrl+R on some).
    auto* refresh = m_scanItem = new QAction(tr("&Scan"), this);
    refresh->setObjectName(QStringLiteral("scanItem"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(refresh);
    // Goes through the button, so F5, the menu item and a click share one path: the button is seen
    // to go down, and while it is disabled nothing happens.
    connect(refresh, &QAction::triggered, scan, [scan] { scan->animateClick(); });
    auto* closeNode = m_closeNode = new QAction(tr("Close Node"), this);
    closeNode->setShortcut(QKeySequence(Qt::Key_Escape));
    // This method puts the action in no menu, so the window has to hold it for Escape to work.
    addAction(closeNode);

    auto* progress = m_scanProgress = new QProgressBar(column);
    progress->setObjectName(QStringLiteral("scanProgress"));
    // Spans the scan window in steps of 100 ms: the bar repaints 10 times a
    // second, not at every frame of its animation.
    progress->setRange(0, discovery::Discovery::kScanWindowMs / 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(scan->sizeHint().height() / 2);
    auto* count = m_nodeCount = makeLabel(column, QStringLiteral("nodeCount"), tr("0 nodes"));
    // A fixed size: a new count repaints the label without laying out the window again.
    count->setFixedSize(count->fontMetrics().horizontalAdvance(QStringLiteral("00000 nodes")),
                        count->sizeHint().height());
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(scan);
    scanRow->addWidget(progress, 1);
    scanRow->addWidget(count);
    layout->addLayout(scanRow);

    m_nodeFilter = makeFilterField(this, column, QStringLiteral("nodeFilter"), tr("Filter nodes"),
                                   tr("Show only the nodes with this text in any column (Ctrl+F)"));
    layout->addWidget(m_nodeFilter);

    auto* table = m_deviceTable = panels::makeRowTable(column, QStringLiteral("deviceTable"));
    // Several rows for Apply To Selected; the current row is the one open.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move the selection
    QHeaderView* header = table->horizontalHeader();
    header->setMinimumSectionSize(40);
    // nodeColumnWidth() adds up columns from the first in model order; if the user could move
    // them, the key columns would no longer be the leftmost.
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(true);
    // Unsorted (the order of the replies) until a header is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the column the indicator shows, so the indicator had to be
    // cleared first to keep the order of the replies.
    table->setSortingEnabled(true);
    // Widths by the widest usual text of each column, in column order (a
    // short name has up to 17 characters; longer-looking ones are elided, the
    // whole in the tooltip), or its heading with room for the sort indicator
    // where that is wider; the table scrolls sideways when the pane is narrower.
    const QFontMetrics metrics = table->fontMetrics();
    // One sample for each column, in the order of NodeList::columnTitles(). The number of samples
    // sets how many columns are measured, and so what fitTo() counts as all of them.
    const QStringList widest{QStringLiteral("000.000.000.000"), QStringLiteral("Downstage Right 2"),
                             QStringLiteral("not confirmed"),
                             QStringLiteral("zEPH4 PRO ISODIN"), QStringLiteral("v00.00"),
                             QStringLiteral("DD:DD:DD:DD:DD:DD"),
                             QStringLiteral("00000, 00000"),    QStringLiteral("59 min ago")};
    const QStringList& titles = discovery::NodeList::columnTitles();
    const int headingRoom = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                            table->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 2;
    // The status column's text follows its icon.
    const int statusColumn = static_cast<int>(discovery::NodeList::columnIdentifiers().indexOf(QStringLiteral("status")));
    // Should the status identifier not be found, statusColumn is -1 and no column gets this extra
    // room.
    const int iconRoom = table->style()->pixelMetric(QStyle::PM_SmallIconSize) + 6;
    m_nodeColumnWidths.clear();
    // The wider of sample and heading wins. With a sample of 100 pixels, a heading of 60 and a
    // heading room of 20, the column gets max(110, 80) = 110; as the status column with icons of
    // 16 it gets 100 + 10 + 22 = 132.
    for (qsizetype column = 0; column < widest.size(); ++column)
        m_nodeColumnWidths << std::max(metrics.horizontalAdvance(widest[column]) + 10 +
                                           (column == statusColumn ? iconRoom : 0),
                                       metrics.horizontalAdvance(titles.value(column)) + headingRoom);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* tableLabel = new QLabel(tr("No&des:"), column);
    tableLabel->setBuddy(table);
    layout->addWidget(tableLabel);
    layout->addWidget(table, 1);

    auto* report = m_nodeReport = makeDisplay(column, QStringLiteral("nodeReport"));
    report->setFocusPolicy(Qt::StrongFocus);  // long reports are read by scrolling the field
    new ElidedDisplay(report);
    auto* reportLabel = new QLabel(tr("Node report:"), column);
    reportLabel->setBuddy(report);
    auto* reportRefresh = m_nodeReportRefresh = makeButton(column, QStringLiteral("nodeReportRefresh"), tr("R&efresh"));
    reportRefresh->setToolTip(tr("Poll the selected node for a new report"));
    auto* reportRow = new QHBoxLayout;
    reportRow->addWidget(reportLabel, 1);
    reportRow->addWidget(reportRefresh);
    layout->addLayout(reportRow);
    layout->addWidget(report);

    // The splitter's children cannot collapse, so this is also as narrow as the user can drag the
    // column.
    column->setMinimumWidth(kNodeColumnWidth);
    return column;
}

// Fills the stack with three pages: the tabs for DMX nodes, the tabs for pixel controllers and the
// hint. Each tab set has its own network and recorder panels, stored at index 0 and 1 of the
// member arrays, so that both sets exist at all times and choosing a kind of node only switches
// the page.
void MainWindow::buildPanelSets() {
    using namespace panels;
    m_panelSets = new QStackedWidget(this);
    m_panelSets->setObjectName(QStringLiteral("panelSets"));

    // DMX nodes.
    m_deviceTabs = new QTabWidget(m_panelSets);
    m_deviceTabs->setObjectName(QStringLiteral("deviceTabs"));
    auto* network = m_network[0] = new NetworkPanel(PanelCopy::Dmx);
    QList<QWidget*> ports;
    for (int port = 1; port <= kDmxPorts; ++port) ports << (m_ports[port - 1] = new DmxPortPanel(port));
    // The box comes from port 1 but concerns the whole node, so it goes to the network panel. The
    // ports therefore have to be built before this line.
    network->addNodeWideBox(m_ports[0]->thresholdBox);
    auto* recorder = m_recorderOptions[0] = new RecorderOptionsPanel(PanelCopy::Dmx);
    auto* controls = m_recorderControls[0] = new RecorderControlsPanel(PanelCopy::Dmx);
    QWidget* networkPage = rowPage({network}, {1});
    QScrollArea* portsPage = rowPage(ports, {});
    // The fixtures behind the ports: the tables take the page's height.
    auto* fixtures = m_fixtures = new FixturesPanel;
    QWidget* fixturesPage = scrollPage(fixtures);
    // The recorder's options (written by Apply) and its remote control (acting
    // at once) on tabs of their own: side by side they are wider than a
    // laptop leaves beside the node table.
    QWidget* recorderPage = rowPage({recorder}, {1});
    QWidget* controlsPage = rowPage({controls}, {1});
    // Buttons and fields no wider than a reading width on a large screen.
    constexpr int kControlsMaxWidth = 640;
    m_deviceTabs->addTab(networkPage, tr("&Network"));
    m_deviceTabs->addTab(portsPage, tr("DMX P&orts"));
    m_deviceTabs->addTab(fixturesPage, tr("Fixt&ures"));
    m_deviceTabs->addTab(recorderPage, tr("&Recorder"));
    m_deviceTabs->addTab(controlsPage, tr("Show &Control"));
    auto* apply = m_apply1 = makeButton(nullptr, QStringLiteral("apply1"), tr("&Apply Settings"));
    apply->setToolTip(tr("Write the network mode, IGMP, port and recorder settings to the node"));
    // The corner belongs to the tab widget and not to a page, so Apply stays in reach on every tab
    // of the set.
    m_deviceTabs->setCornerWidget(cornerButtons(m_deviceTabs, {apply}));
    auto* deviceHide = new TabAutoHide(m_deviceTabs);
    deviceHide->watch(networkPage, {network});
    deviceHide->watch(portsPage, ports);
    deviceHide->watch(fixturesPage, {fixtures});
    deviceHide->watch(recorderPage, {recorder});
    deviceHide->watch(controlsPage, {controls});

    // Pixel controllers.
    m_voxirDeviceTabs = new QTabWidget(m_panelSets);
    m_voxirDeviceTabs->setObjectName(QStringLiteral("voxirDeviceTabs"));
    auto* voxirNetwork = m_network[1] = new NetworkPanel(PanelCopy::Voxir);
    auto* portA = m_portA = DmxPortPanel::portA(3);
    auto* pixels = m_pixelOutputs = new PixelOutputPanel;
    auto* voxirRecorder = m_recorderOptions[1] = new RecorderOptionsPanel(PanelCopy::Voxir);
    auto* voxirControls = m_recorderControls[1] = new RecorderControlsPanel(PanelCopy::Voxir);
    QWidget* voxirNetworkPage = rowPage({voxirNetwork}, {1});
    QWidget* portAPage = rowPage({portA}, {1});
    QScrollArea* pixelsPage = scrollPage(pixels);
    // The pages that must fit beside the node table's key columns.
    m_fittedPages = {portsPage, pixelsPage};
    QWidget* voxirRecorderPage = rowPage({voxirRecorder}, {1});
    QWidget* voxirControlsPage = rowPage({voxirControls}, {1});
    // Together with the spacer at the end of rowPage(), this leaves the rest of a wide page empty
    // on the right instead of stretching the controls.
    for (RecorderControlsPanel* panel : {controls, voxirControls}) panel->setMaximumWidth(kControlsMaxWidth);
    // These tabs repeat Alt letters of the DMX set. That causes no clash, because the stack shows
    // one set at a time and hidden widgets do not answer to their letters.
    m_voxirDeviceTabs->addTab(voxirNetworkPage, tr("&Network"));
    m_voxirDeviceTabs->addTab(portAPage, tr("P&ort A"));
    m_voxirDeviceTabs->addTab(pixelsPage, tr("Pixel O&utputs"));
    m_voxirDeviceTabs->addTab(voxirRecorderPage, tr("&Recorder"));
    m_voxirDeviceTabs->addTab(voxirControlsPage, tr("Show &Control"));
    auto* portAApply = m_voxirPortAApply = makeButton(nullptr, QStringLiteral("voxirPortAApply"), tr("&Apply Settings"));
    portAApply->setToolTip(tr("Write port A, the network mode, IGMP and recorder settings to the controller"));
    auto* voxirApply = m_voxirApply = makeButton(nullptr, QStringLiteral("voxirApply"), tr("Apply Pi&xel Settings"));
    voxirApply->setToolTip(tr("Write the pixel settings and outputs to the controller"));
    m_voxirDeviceTabs->setCornerWidget(cornerButtons(m_voxirDeviceTabs, {portAApply, voxirApply}));
    // Each is enabled once the record it writes has arrived for the selected node.
    portAApply->setEnabled(false);
    voxirApply->setEnabled(false);
    // This page is watched through its mode view and each single output, where the fixtures page
    // is watched through its panel as a whole.
    QList<QWidget*> pixelViews{pixels->modeView};
    for (PixelOutputView* output : pixels->outputs) pixelViews << output;
    auto* voxirHide = new TabAutoHide(m_voxirDeviceTabs);
    voxirHide->watch(voxirNetworkPage, {voxirNetwork});
    voxirHide->watch(portAPage, {portA});
    voxirHide->watch(pixelsPage, pixelViews);
    voxirHide->watch(voxirRecorderPage, {voxirRecorder});
    voxirHide->watch(voxirControlsPage, {voxirControls});

    // Shown while no node is open; nothing is there to apply.
    auto* hint = m_noSelectionHint =
        makeLabel(m_panelSets, QStringLiteral("noSelectionHint"), noSelectionText());
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    QPalette hintColours = hint->palette();
    hintColours.setColor(QPalette::WindowText, hintColours.color(QPalette::PlaceholderText));
    hint->setPalette(hintColours);
    apply->setEnabled(false);

    m_panelSets->addWidget(m_deviceTabs);
    m_panelSets->addWidget(m_voxirDeviceTabs);
    m_panelSets->addWidget(hint);
    m_panelSets->setCurrentWidget(hint);
    // Connected after the pages are in: adding them and choosing the hint change the current page
    // too, and showPanelSide() would then save the split and hide the stack before the splitter
    // contains it.
    connect(m_panelSets, &QStackedWidget::currentChanged, this, &MainWindow::showPanelSide);
    new WheelGuard(m_panelSets);
}

void MainWindow::buildStatusLine() {
    m_statusLine = statusBar();
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusConditions = panels::makeLabel(m_statusLine, QStringLiteral("statusConditions"), QString());
    m_statusConditions->hide();
    // Wrapped, never cut: a narrow window makes the status line taller.
    m_statusConditions->setWordWrap(true);
    // A permanent widget is not covered by the status bar's temporary messages, so conditions and
    // passing outcomes can be read side by side. The stretch gives the text the spare width to
    // wrap in.
    m_statusLine->addPermanentWidget(m_statusConditions, 1);
}

// Creates the menus and keeps their actions in members. Only Quit, Refresh Node Report and Patch
// are connected here; the scan action comes from the node column with its connection already made.
void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* save = m_saveNodeSettings = file->addAction(tr("&Save Node Settings…"));
    save->setObjectName(QStringLiteral("saveNodeSettings"));
    save->setShortcut(QKeySequence::Save);
    QAction* load = m_loadNodeSettings = file->addAction(tr("&Load Node Settings…"));
    load->setObjectName(QStringLiteral("loadNodeSettings"));
    load->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction* saveRig = m_saveRig = file->addAction(tr("Save &Rig…"));
    saveRig->setObjectName(QStringLiteral("saveRig"));
    saveRig->setToolTip(tr("Read every listed node and save all their settings to one rig file"));
    QAction* compare = m_compareWithRigFile = file->addAction(tr("&Compare With Rig File…"));
    compare->setObjectName(QStringLiteral("compareWithRigFile"));
    compare->setToolTip(tr("Read every listed node and show how it differs from a rig file"));
    file->addSeparator();
    QAction* exportList = m_exportNodeList = file->addAction(tr("&Export Node List…"));
    exportList->setObjectName(QStringLiteral("exportNodeList"));
    QAction* exportPatch = m_exportPatch = file->addAction(tr("Export &Patch…"));
    exportPatch->setObjectName(QStringLiteral("exportPatch"));
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // the platforms' Quit key is not set everywhere
    quit->setMenuRole(QAction::QuitRole);
    // Takes the same way out as the close box, through closeEvent(), so the close guard is asked
    // here too.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = m_viewMenu = menuBar()->addMenu(tr("&View"));
    // The same action object that the window already holds, not a second one: two actions with F5
    // would make the key ambiguous, and Qt would trigger neither.
    view->addAction(m_scanItem);
    QAction* report = m_refreshItem = view->addAction(tr("&Refresh Node Report"));
    report->setObjectName(QStringLiteral("refreshItem"));
    report->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    report->setToolTip(tr("Ask the open node for its report again"));
    // Like scanning, this works through the button, so the menu item does nothing while the button
    // is disabled.
    connect(report, &QAction::triggered, m_nodeReportRefresh, &QPushButton::click);
    view->addSeparator();
    QAction* patch = m_patchItem = view->addAction(tr("&Patch…"));
    patch->setObjectName(QStringLiteral("patchItem"));
    patch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    patch->setToolTip(tr("Every fixture of every node by universe and address, clashes marked"));
    // The patch window does not exist yet, as its constructor needs m_exportPatch from this
    // method. The pointer is read when the item is triggered, not now.
    connect(patch, &QAction::triggered, this, [this] { m_patchWindow->showWindow(); });

    QMenu* special = menuBar()->addMenu(tr("S&pecial"));
    QAction* broadcast = m_settingsBroadcast = special->addAction(tr("Settings &Broadcast"));
    broadcast->setObjectName(QStringLiteral("settingsBroadcast"));
    broadcast->setCheckable(true);
    broadcast->setChecked(false);
    broadcast->setData(0);  // the tag: non-zero while settings-broadcast mode is on
    QAction* keepPolling = m_keepPolling = special->addAction(tr("&Keep Polling"));
    keepPolling->setObjectName(QStringLiteral("keepPolling"));
    keepPolling->setCheckable(true);
    keepPolling->setChecked(true);
    keepPolling->setToolTip(tr("Poll every 3 s after a scan: new nodes appear, silent ones turn offline"));
    special->addSeparator();
    QAction* many = m_applyToSelected = special->addAction(tr("&Apply To Selected…"));
    many->setObjectName(QStringLiteral("applyToSelected"));
    many->setToolTip(tr("Change chosen settings on every node selected in the table"));
    special->addSeparator();
    QAction* fix = m_fixMyDevice = special->addAction(tr("&Fix My Device…"));
    fix->setObjectName(QStringLiteral("fixMyDevice"));
    QAction* fixDhcp = m_fixMyDeviceDHCP = special->addAction(tr("Fix My Device &DHCP…"));
    fixDhcp->setObjectName(QStringLiteral("fixMyDeviceDHCP"));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* keys = m_keyboardShortcuts = help->addAction(tr("&Keyboard Shortcuts…"));
    keys->setObjectName(QStringLiteral("keyboardShortcuts"));
    keys->setShortcuts(QKeySequence::HelpContents);
    QAction* firmware = m_firmwareUpdateHelp = help->addAction(tr("&Firmware Update Procedure…"));
    firmware->setObjectName(QStringLiteral("firmwareUpdateHelp"));
    help->addSeparator();
    QAction* about = m_about = help->addAction(tr("&About zEPH Configuration…"));
    about->setObjectName(QStringLiteral("about"));
    about->setMenuRole(QAction::AboutRole);
}

// qVersion() names the Qt library the program is running with, which can differ from the one it
// was compiled against.
QString MainWindow::aboutText() {
    return tr("zEPH Configuration\n"
              "\n"
              "Version %1\n"
              "Qt %2\n"
              "\n"
              "Finds the zEPH, kappaBUS2 and VoXIR Art-Net nodes on a lighting network\n"
              "and configures them.\n"
              "\n"
              "Copyright 2026 the zEPH Configuration developers.\n"
              "Licence: none stated yet; no permission to copy, modify or redistribute\n"
              "is granted beyond what copyright law allows.")
        .arg(QLatin1String(kVersion), QLatin1String(qVersion()));
}

// Lists the keys from the actions themselves, so a new or changed shortcut appears without an edit
// here. F5 gives "F5: View | Scan": the text loses its "&" and "…", and the title of the menu
// holding the action goes in front. An action held only by a window, such as the filter's Find
// action, appears under its bare name.
QString MainWindow::keyboardShortcutsText() const {
    // Every key the actions answer to, with the menu that holds the action.
    const auto keysOf = [](const QList<QAction*>& actions) {
        QStringList lines;
        for (const QAction* action : actions) {
            // Commands without a key are left out of the list.
            if (action->shortcuts().isEmpty()) continue;
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            QString command = action->text().remove(QLatin1Char('&')).remove(QStringLiteral("…"));
            for (const QObject* holder : action->associatedObjects()) {
                if (const auto* menu = qobject_cast<const QMenu*>(holder))
                    command =
                        menu->title().remove(QLatin1Char('&')) + QStringLiteral(" | ") + command;
            }
            lines << QStringLiteral("%1: %2").arg(keys.join(tr(" or ")), command);
        }
        return lines;
    };
    const QList<QAction*> patchActions = m_patchWindow->findChildren<QAction*>();
    QList<QAction*> windowActions = findChildren<QAction*>();
    // The patch window is a child of this one, so the recursive search finds its actions too. They
    // are taken out here and listed under their own heading instead of twice.
    windowActions.removeIf(
        [&patchActions](QAction* action) { return patchActions.contains(action); });
    QStringList lines{tr("Keyboard Shortcuts"), QString()};
    lines << keysOf(windowActions) << QString() << tr("In the patch window")
          << keysOf(patchActions);
    lines << QString()
          << tr("Alt with the underlined letter of a button, tab or menu chooses it,")
          << tr("for example Alt+S Scan and Alt+A Apply Settings.")
          << tr("Up and Down in the node list open the node above or below;")
          << tr("Tab and Shift+Tab move from control to control.");
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Text broken into lines of at most `width` characters, each led by `indent`.
QString wrapped(const QString& text, int width, const QString& indent) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Counts the indent, the line so far, one space and the next word. With a width of 20 and
        // an indent of 5, a line of 9 characters takes a word of 5 (20 in all) but not one of 6.
        // An empty line accepts any word, so one longer than the width stands uncut on a line of
        // its own.
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > width) {
            lines << indent + line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is still pending after the loop; for a text without words there is none, and
    // the result is empty.
    if (!line.isEmpty()) lines << indent + line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The advice for a silent boot loader comes from FirmwareUploadTexts, so its wording is kept in
// one place. It is wrapped to 80 characters with an indent of 5, which lines it up with the text
// after the "   - " of the bullets. wrapped() ends without a line break, so the part that follows
// starts with its own.
QString MainWindow::firmwareUpdateHelpText() {
    return tr("Firmware Update Procedure\n"
              "\n"
              "Update Firmware puts the node into its boot loader, and the program uploads\n"
              "the firmware file itself (TFTP, binary). A TFTP client in a Terminal is needed\n"
              "only for a node that the built-in upload does not reach (see the end).\n"
              "\n"
              "1. Select the node in the node list. It must lie inside the subnet of the\n"
              "   selected interface. If it does not, change the computer's network settings to\n"
              "   match the node, or first try Special | Settings Broadcast and then\n"
              "   Special | Fix My Device.\n"
              "\n"
              "2. On the node's Network tab click Update Firmware and confirm with OK.\n"
              "   The node leaves normal operation and waits in its boot loader.\n"
              "   Products purchased before 2017 might not support DHCP in the boot loader:\n"
              "   a node configured for DHCP may then answer at its static IP settings\n"
              "   rather than at its DHCP-assigned address.\n"
              "\n"
              "3. The window Upload Firmware to NAME (IP) opens. Click Choose File…, pick the\n"
              "   firmware file for the node's model (at most 16 MiB) and click Upload. The\n"
              "   bar shows the bytes sent; Cancel stops the upload.\n"
              "\n"
              "4. The window and the status line say how it went:\n"
              "   - Uploaded, with the file's size and SHA-256. The node writes the firmware,\n"
              "     restarts and answers again: \"NAME now reports firmware X.Y\".\n"
              "   - Refused, with the node's TFTP error, such as \"Disk full or allocation\n"
              "     exceeded\" (a file too large, or one for another model).\n"
              "   - No answer from the boot loader:\n") +
           wrapped(commands::FirmwareUploadTexts::noAnswerAdvice(), 80, QStringLiteral("     ")) +
           tr("\n"
              "\n"
              "5. Cancel, or closing the upload window, leaves the node in its boot loader.\n"
              "   To leave it, either upload the firmware or cycle the node's power.\n"
              "\n"
              "Uploading by hand: after step 2, upload the firmware file to the node's IP\n"
              "address with a TFTP client in a Terminal, in binary mode, for example:\n"
              "\n"
              "       tftp 192.168.1.50\n"
              "       tftp> binary\n"
              "       tftp> put firmware.bin\n"
              "       tftp> quit\n"
              "\n"
              "Use the node's own IP address and the firmware file for its model. Then scan\n"
              "again and select the node to check its firmware version.\n");
}

}  // namespace zeph::ui
