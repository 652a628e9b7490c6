/*
 * Builds two dialogues whose content is passed in complete to their constructors.
 * RestoreFromDialog offers a list of file nodes and reports the selection through choice(), as a
 * position in the list it was given; ApplyResultsDialog only displays outcomes. Neither one loads
 * or sends anything itself, so acting on a choice is up to the caller.
 */
#include "ui/RigDialogBoxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/SettingsFileDialogs.h"
#include "panels/PanelWidgets.h"

namespace zeph::ui {

RestoreFromDialog::RestoreFromDialog(const QString& into, const QStringList& choices,
                                     int preselected, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("restoreFromDialog"));
    setWindowTitle(tr("Restore From"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        panels::makeLabel(this, QStringLiteral("restoreInto"),
                          tr("The settings for %1 from this node of the rig file:").arg(into));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_sources = new QListWidget(this);
    m_sources->setObjectName(QStringLiteral("restoreSources"));
    // The items keep the order of choices, because choice() returns the bare row number; sorting
    // the list would make that number point at another node.
    m_sources->addItems(choices);
    // A position outside the list, such as -1 or 3 with three choices, selects nothing here, and
    // Load then starts disabled.
    if (preselected >= 0 && preselected < choices.size()) m_sources->setCurrentRow(preselected);
    layout->addWidget(m_sources, 1);
    // The spare takes the failed node's place: its identity comes too, unless unticked.
    m_identity = panels::makeCheck(this, QStringLiteral("restoreIdentity"),
                                   commands::SettingsFileDialogs::takeIdentityText());
    m_identity->setChecked(true);
    layout->addWidget(m_identity);
    auto* note =
        new QLabel(tr("The panels show the file's settings for review; nothing is sent until "
                      "you press Apply."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_load = buttons->addButton(tr("Load"), QDialogButtonBox::AcceptRole);
    m_load->setObjectName(QStringLiteral("restoreLoad"));
    // The preselection above happened before currentRowChanged was connected, so the first state
    // has to be set by hand; the connection below keeps it in step from then on.
    m_load->setEnabled(m_sources->currentRow() >= 0);
    connect(m_sources, &QListWidget::currentRowChanged, this,
            [this](int row) { m_load->setEnabled(row >= 0); });
    // A double-click accepts without going through the Load button, with the clicked item as the
    // current row.
    connect(m_sources, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);
}

// Reads the widgets as they stand and does not know whether the dialogue was accepted or
// cancelled; the caller has to check that first.
std::optional<commands::RestoreChoice> RestoreFromDialog::choice() const {
    if (m_sources->currentRow() < 0) return std::nullopt;
    return commands::RestoreChoice{m_sources->currentRow(), m_identity->isChecked()};
}

ApplyResultsDialog::ApplyResultsDialog(const QString& summary,
                                       const QList<commands::NodeOutcome>& outcomes,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("applyResultsDialog"));
    setWindowTitle(tr("Apply To Selected"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels::makeLabel(this, QStringLiteral("applyResultsSummary"), summary));
    // The row count is fixed here from outcomes, so the loop below fills existing rows and adds
    // none. An empty list gives a table with headings only.
    m_table = new QTableWidget(static_cast<int>(outcomes.size()), 2, this);
    m_table->setObjectName(QStringLiteral("applyResults"));
    m_table->setHorizontalHeaderLabels({tr("Node"), tr("Outcome")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < outcomes.size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(outcomes[row].node));
        auto* outcome = new QTableWidgetItem(outcomes[row].outcome);
        // Only outcomes that were not confirmed are coloured, in the same red the rig comparison
        // uses for Missing; the others keep the normal text colour.
        if (!outcomes[row].confirmed) outcome->setForeground(QColor(0xC6, 0x28, 0x28));
        m_table->setItem(row, 1, outcome);
    }
    // Measures the node names, so it has to come after the rows are filled; the Outcome column
    // stretches over the width that remains.
    m_table->resizeColumnToContents(0);
    layout->addWidget(m_table, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(620, 420);
}

}  // namespace zeph::ui
