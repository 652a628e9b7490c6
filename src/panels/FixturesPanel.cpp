/*
 * Builds the widgets of the fixtures tab in one constructor and leaves them in public pointers for
 * others to fill and connect; no signal is connected and no fixture is read here. From top to
 * bottom come the discovery header, a box with a table for each port, and the editor of one
 * fixture. After construction this code changes only how the port boxes share the height, through
 * setSectionWeight, which relies on the outer layout made by the constructor.
 */
#include "panels/FixturesPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "panels/ControlValues.h"
#include "panels/PanelWidgets.h"
#include "panels/RowTable.h"
#include "protocol/RdmText.h"
#include "rdm/FixtureTableModel.h"

namespace zeph::panels {

namespace {

using rdm::FixtureTableModel;

// A table of a port's devices: whole rows selected, the columns as wide as
// their usual text, a header and two rows tall at least (it scrolls inside).
QTableView* fixtureTable(QWidget* parent, const QString& name) {
    auto* table = makeRowTable(parent, name);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of stepping from cell to cell.
    table->setTabKeyNavigation(false);
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    table->horizontalHeader()->setHighlightSections(false);
    // With a header of 24 pixels, rows of 20 and a frame of 1 this gives 24 + 40 + 2 = 66.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + 2 * rowHeight +
                            2 * table->frameWidth());
    return table;
}

}  // namespace

FixturesPanel::FixturesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fixturesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The node: its discovery and what came of it.
    discover = makeButton(this, QStringLiteral("discoverFixtures"), tr("Discover"));
    discover->setToolTip(
        tr("Make the node discover the fixtures on its DMX ports again (AtcFlush), "
           "then read each fixture"));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("fixturesProgress"));
    progress->setTextVisible(false);
    // Range 0 to 1 at value 0 draws an empty bar; a range of 0 to 0 would show Qt's busy
    // animation.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setMaximumWidth(160);
    progress->setMaximumHeight(discover->sizeHint().height() / 2);
    nodeStatus = makeLabel(this, QStringLiteral("fixturesStatus"), QString());
    auto* header = new QHBoxLayout;
    header->addWidget(discover);
    header->addWidget(progress);
    header->addWidget(nodeStatus, 1);
    layout->addLayout(header);

    // A section per port.
    for (int port = 1; port <= kPorts; ++port) {
        QGroupBox* box =
            makeBox(this, QStringLiteral("fixturePort%1Box").arg(port), tr("Port %1").arg(port));
        auto* boxLayout = new QVBoxLayout(box);
        QTableView* table = fixtureTable(box, QStringLiteral("fixtureTable%1").arg(port));
        boxLayout->addWidget(table);
        // Ports count from 1 and the array from 0: port 4 is ports[3].
        ports[port - 1] = {box, table};
        layout->addWidget(box, 1);
    }

    // The selected fixture.
    editBox = makeBox(this, QStringLiteral("fixtureEditBox"), tr("Fixture"));
    auto* edit = new QGridLayout(editBox);
    edit->setHorizontalSpacing(6);
    startAddress = makeField(editBox, QStringLiteral("fixtureStartAddress"), 4);
    // Three characters are enough for 512 but also admit 0, 999 or letters, so the length alone
    // does not keep the range.
    startAddress->setMaxLength(3);
    startAddress->setToolTip(
        tr("DMX start address, 1 to 512: the fixture's last slot must be 512 at most"));
    // Read while the field is new: taken later from a field shown in red, it would make red the
    // neutral colour.
    m_neutralBackground = background(startAddress);
    footprint = makeLabel(editBox, QStringLiteral("fixtureFootprint"), QString());
    label = makeField(editBox, QStringLiteral("fixtureLabel"));
    // The limit comes from the protocol constant, while the tooltip below spells out 32: change
    // them together.
    label->setMaxLength(int(protocol::kRdmTextMaxSize));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('M'))));
    label->setToolTip(tr("Device label: up to 32 printable ASCII characters"));
    personality = makeCombo(editBox, QStringLiteral("fixturePersonality"));
    // The width follows the minimum length set below, not the items, so long personality names do
    // not widen the tab.
    personality->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    personality->setMinimumContentsLength(24);
    personality->setToolTip(tr("The fixture's personality (mode), with the slots it reads"));
    identify = makeCheck(editBox, QStringLiteral("fixtureIdentify"), tr("Identify"));
    identify->setToolTip(tr("The fixture shows itself (flashes) while this is on; sent at once"));
    apply = makeButton(editBox, QStringLiteral("fixtureApply"), tr("Send to Fi&xture"));
    apply->setToolTip(tr("Send the changed start address, label and personality, each read back"));

    // The buddy takes the focus when the caption's marked letter is pressed with Alt. The letters
    // t, L, y and x (on the button) differ; a shared one would be ambiguous.
    const auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, editBox);
        l->setBuddy(buddy);
        return l;
    };
    edit->addWidget(caption(tr("S&tart:"), startAddress), 0, 0, Qt::AlignRight);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(startAddress);
    startRow->addWidget(footprint, 1);
    edit->addLayout(startRow, 0, 1);
    edit->addWidget(caption(tr("&Label:"), label), 0, 2, Qt::AlignRight);
    edit->addWidget(label, 0, 3, 1, 2);
    edit->addWidget(caption(tr("Personalit&y:"), personality), 1, 0, Qt::AlignRight);
    edit->addWidget(personality, 1, 1, 1, 3);
    auto* actions = new QHBoxLayout;
    actions->addWidget(identify);
    actions->addStretch();
    actions->addWidget(apply);
    edit->addLayout(actions, 1, 4);
    // Column 3 takes the spare width, and both the label and the personality span it, so both
    // grow.
    edit->setColumnStretch(3, 1);
    layout->addWidget(editBox);
    editBox->setEnabled(false);  // until a fixture is selected
}

// Stretch factors count against each other: weights 3, 1, 1, 1 aim at half the height for the
// first port, as far as the tables' minimum heights allow. The port must be 1 to kPorts, as the
// index is not checked.
void FixturesPanel::setSectionWeight(int port, int weight) {
    // The cast takes the constructor's QVBoxLayout for granted; another kind of outer layout needs
    // a change here too.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setStretch(column->indexOf(ports[std::size_t(port - 1)].box), weight);
}

}  // namespace zeph::panels
