/*
 * Builds the patch window and keeps its table, counts and discovery controls in step. Rows go from
 * the patch model through the proxy to the table, and changes in either refresh the count label.
 * Discover All goes out through the patch actions; its progress and end come back through the two
 * public slots. Whether a run is going on is held in m_running, which showRunning() sets along
 * with the buttons. Model and actions are borrowed and may be absent, so code that uses them
 * checks first.
 */
#include "ui/PatchWindow.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "discovery/QtText.h"
#include "panels/ControlValues.h"
#include "panels/RowTable.h"
#include "rdm/PatchActions.h"
#include "rdm/PatchModel.h"
#include "ui/FilterField.h"
#include "ui/MainWindow.h"
#include "ui/TableExport.h"

namespace zeph::ui {

using rdm::PatchModel;

namespace {

// Zero takes the plural: 0 gives "0 clashes", 1 gives "1 clash".
QString counted(qint64 n, const QString& one, const QString& many) {
    return n == 1 ? one : many.arg(n);
}

}  // namespace

PatchWindow::PatchWindow(QAction* exportPatch, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("patchWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(windowTitleText());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);
    auto* bar = new QHBoxLayout;
    auto* discover = m_discoverAll = new QPushButton(tr("&Discover All"), central);
    discover->setObjectName(QStringLiteral("discoverAll"));
    discover->setToolTip(tr("Discover the fixtures behind the RDM ports of every listed node"));
    auto* progress = m_progress = new QProgressBar(central);
    progress->setObjectName(QStringLiteral("discoverAllProgress"));
    // A range of 0 to 1 at value 0 draws an empty, idle bar; 0 to 0 would draw it as busy.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setMaximumWidth(discover->sizeHint().width() * 2);
    auto* cancel = m_cancel = new QPushButton(tr("&Cancel"), central);
    cancel->setObjectName(QStringLiteral("cancelDiscoverAll"));
    cancel->setToolTip(tr("Stop Discover All"));
    auto* filter = m_filter =
        makeFilterField(this, central, QStringLiteral("patchFilter"), tr("Filter fixtures"),
                        tr("Show only the fixtures with this text in any column (Ctrl+F)"));
    auto* only = m_clashesOnly = new QCheckBox(tr("Clas&hes only"), central);
    only->setObjectName(QStringLiteral("clashesOnly"));
    only->setToolTip(tr("Show only the fixtures whose slots overlap another's"));
    bar->addWidget(discover);
    bar->addWidget(progress, 1);
    bar->addWidget(cancel);
    bar->addSpacing(12);
    bar->addWidget(filter, 2);
    bar->addWidget(only);
    layout->addLayout(bar);
    // Must come before the next line, since it creates m_table.
    buildTable();
    layout->addWidget(m_table, 1);
    setCentralWidget(central);

    m_statusLine = new QStatusBar(this);
    m_statusLine->setObjectName(QStringLiteral("patchStatusLine"));
    m_count = new QLabel(m_statusLine);
    m_count->setObjectName(QStringLiteral("patchCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_statusLine->addPermanentWidget(m_count);
    setStatusBar(m_statusLine);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    // The menu shows the action without owning it, so the same action can sit in the main window's
    // menu.
    file->addAction(exportPatch);
    file->addSeparator();
    QAction* close = m_close = file->addAction(tr("&Close Patch Window"));
    close->setObjectName(QStringLiteral("closePatch"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // Closing hides the window and does not delete it, so showWindow() can bring it back with its
    // filter and sorting.
    connect(close, &QAction::triggered, this, &QWidget::close);

    connect(filter, &QLineEdit::textChanged, &m_proxy, &PatchTableProxy::setFilterText);
    connect(only, &QCheckBox::toggled, &m_proxy, &PatchTableProxy::setClashesOnly);
    connect(discover, &QPushButton::clicked, this, &PatchWindow::discoverAll);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_actions) m_actions->cancelDiscovery();
    });
    connect(m_table, &QAbstractItemView::activated, this, &PatchWindow::activated);
    // A filter change reaches the view as rows inserted into or removed from the proxy, so these
    // signals keep the "shown" count right.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_proxy, signal, this, &PatchWindow::showCount);
    connect(&m_proxy, &QAbstractItemModel::modelReset, this, &PatchWindow::showCount);
    connect(&m_proxy, &QAbstractItemModel::layoutChanged, this, &PatchWindow::showCount);
    // Needs the buttons and the bar to exist. With no actions set yet, both buttons start
    // disabled.
    showRunning(false);
    showCount();
}

void PatchWindow::buildTable() {
    auto* table = m_table = panels::makeRowTable(this, QStringLiteral("patchTable"));
    table->setAlternatingRowColors(false);  // clash rows carry their own colour
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSortingEnabled(true);
    table->setModel(&m_proxy);
    m_proxy.holdOrderOver(table);
}

// May be called again with another model or with nullptr. The old model is disconnected first, so
// that its later changes no longer refresh this window's count.
void PatchWindow::setModel(PatchModel* model) {
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_proxy.setSourceModel(model);
    if (model) {
        connect(model, &PatchModel::countsChanged, this, &PatchWindow::showCount);
        // Widths for the texts the columns hold, the Clash column the rest.
        const QFontMetrics metrics = m_table->fontMetrics();
        // One sample per column, in the model's column order from the first; a column inserted or
        // moved there needs the same change here. Each width is the sample's width in the table's
        // font plus 24 pixels. The sections must exist to be resized, so this follows
        // setSourceModel().
        const QStringList samples{"Universe ",
                                  "Start ",
                                  "End ",
                                  "Footprint ",
                                  "Stage wash left 12 ",
                                  "Moving head spot 575 ",
                                  "Stage left truss ",
                                  "255.255.255.255 ",
                                  "Port ",
                                  "7FF0:00000000 "};
        QHeaderView* header = m_table->horizontalHeader();
        for (int column = 0; column < samples.size(); ++column)
            header->resizeSection(column, metrics.horizontalAdvance(samples[column]) + 24);
        // Each new model starts sorted by universe, replacing the sorting chosen before.
        m_table->sortByColumn(PatchModel::UniverseColumn, Qt::AscendingOrder);
    }
    showCount();
}

void PatchWindow::setActions(rdm::PatchActions* actions) {
    m_actions = actions;
    // Button states depend on both the actions and the running flag, so they are worked out again
    // with the flag unchanged. Losing the actions during a run disables Cancel as well.
    showRunning(m_running);
}

void PatchWindow::showWindow() {
    if (!m_shownBefore) {
        m_shownBefore = true;
        // The size is set once, so later calls keep what the user made of the window. A 1920 by
        // 1080 area gives 1728 by 972. Resizing comes before maximising, which leaves that size to
        // return to.
        const QSize available = screen() ? screen()->availableGeometry().size() : QSize(1366, 768);
        resize(available * 0.9);
        if (MainWindow::isMaximisedOn(available))
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    show();
    raise();
    activateWindow();
}

void PatchWindow::showOutcome(const QString& text) { m_statusLine->showMessage(text); }

QString PatchWindow::exportPatch(commands::SettingsFileDialogs& dialogs) {
    const std::optional<TableExport> written =
        exportTable(*m_table, dialogs, tr("Export Patch"), suggestedExportName());
    if (!written) return {};
    // The error is tested before the row count, so a failed export is not reported as a success.
    // The count is turned into text so that it and the path fit into one arg() call, where a "%1"
    // in the path stays as it is.
    const QString outcome =
        !written->error.isEmpty()
            ? tr("Could not export the patch to %1: %2").arg(written->path, written->error)
        : written->rows == 1
            ? tr("1 fixture exported to %1").arg(written->path)
            : tr("%1 fixtures exported to %2").arg(QString::number(written->rows), written->path);
    showOutcome(outcome);
    return outcome;
}

QString PatchWindow::countText() const {
    const int n = m_model ? m_model->rowCount() : 0;
    // Also covers a missing model, for which n is 0: the code below uses m_model without a check.
    if (n == 0) return tr("No fixtures");
    const int shown = m_proxy.rowCount();
    QStringList parts;
    parts << (shown != n ? tr("%1 of %2 fixtures shown").arg(shown).arg(n)
                         : counted(n, tr("1 fixture"), tr("%1 fixtures")));
    // Clashes and the counts after them come from the model, so a filter does not lower them. With
    // 150 of 20000 rows shown and 2 clashes the text starts "150 of 20000 fixtures shown · 2
    // clashes". The clash count is given even at zero, the later ones only above zero.
    parts << counted(m_model->clashCount(), tr("1 clash"), tr("%1 clashes"));
    if (const qsizetype shared = m_model->sharedUniverses().size(); shared > 0) {
        parts << counted(shared, tr("1 universe output by two or more nodes"),
                         tr("%1 universes output by two or more nodes"));
    }
    if (const int unchecked = m_model->uncheckedCount(); unchecked > 0)
        parts << tr("%1 without a DMX address").arg(unchecked);
    if (const int dropped = m_model->droppedCount(); dropped > 0)
        parts
            << tr("%1 not listed (more than %2)").arg(dropped).arg(rdm::FixtureStore::kMaxFixtures);
    return parts.join(QStringLiteral(" · "));
}

// The label has the totals; its tooltip explains each shared universe, with a blank line between
// two.
void PatchWindow::showCount() {
    panels::setText(m_count, countText());
    QStringList shared;
    if (m_model) {
        const rdm::SharedUniverses& universes = m_model->sharedUniverses();
        for (auto it = universes.cbegin(); it != universes.cend(); ++it)
            shared << rdm::sharedUniverseText(it.key(), *it);
    }
    m_count->setToolTip(discovery::plainToolTip(shared.join(QStringLiteral("\n\n"))));
}

// The one place that changes m_running. Starting leaves the bar's range to the caller; stopping
// puts it back to idle, which also ends the busy display.
void PatchWindow::showRunning(bool running) {
    m_running = running;
    m_discoverAll->setEnabled(m_actions && !running);
    m_cancel->setEnabled(m_actions && running);
    m_progress->setTextVisible(running);
    if (!running) {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
    }
}

void PatchWindow::discoverAll() {
    if (!m_actions || m_running) return;
    // Set before the call below, so that an end reported from within discoverAll() comes after the
    // start. The other way round, the window would stay in the running state with Discover All
    // disabled.
    showRunning(true);
    m_progress->setRange(0, 0);  // busy until the first progress
    showOutcome(tr("Discover All…"));
    m_actions->discoverAll();
}

void PatchWindow::showDiscoveryProgress(int done, int total) {
    // Progress may come from a run that this window's button did not start; the window then turns
    // to running too.
    if (!m_running) showRunning(true);
    // A total of 0 is raised to 1, as a range of 0 to 0 would show the bar as busy. The value is
    // held inside the range: 5 of 4 steps shows a full bar.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(std::clamp(done, 0, std::max(total, 1)));
    // The steps may be nodes, ports or fixtures: a share says what each would.
    showOutcome(
        tr("Discover All: %1%").arg(total > 0 ? 100 * std::clamp(done, 0, total) / total : 0));
}

void PatchWindow::showDiscoveryFinished(const QString& outcome) {
    showRunning(false);
    showOutcome(outcome);
}

void PatchWindow::activated(const QModelIndex& viewIndex) {
    if (!m_model || !viewIndex.isValid()) return;
    // The view's row is translated first, since sorting or a filter can put any fixture of the
    // model at the top.
    const rdm::FixtureRecord& fixture = m_model->fixture(m_proxy.mapToSource(viewIndex).row());
    emit openFixtureRequested(fixture.place.nodeIp, fixture.place.port, fixture.uid);
}

}  // namespace zeph::ui
