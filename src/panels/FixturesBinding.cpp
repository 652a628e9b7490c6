/*
 * Drives a panel of per-port fixture tables and one editor from a store of fixture records.
 * showNode picks the node; user actions start a discovery or send changes, and the results come
 * back as signals that refresh the status and the editor. The selection is kept as a place and a
 * uid, not a pointer, and is looked up in the store when needed. m_edited tells typed values from
 * filled ones, so that a record arriving late does not wipe an edit.
 */
#include "panels/FixturesBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>

#include "discovery/NodeList.h"
#include "discovery/QtText.h"
#include "panels/ControlValues.h"
#include "panels/FieldValidation.h"
#include "panels/IntegerValue.h"
#include "protocol/RdmText.h"
#include "rdm/FixtureAnswers.h"

namespace zeph::panels {

using protocol::RdmPid;
using rdm::FixtureRecord;
using rdm::FixtureTableModel;

namespace {

const QString kStartCaption = QStringLiteral("DMX start address");
const QString kLabelCaption = QStringLiteral("Device label");

// The colour is the record of the last check: send() relies on it and does not judge the texts
// again.
bool isRed(const QLineEdit* field) { return background(field) == FieldValidation::invalidColour(); }

QString slotsText(int footprint) {
    return footprint == 1 ? QStringLiteral("1 slot") : QStringLiteral("%1 slots").arg(footprint);
}

}  // namespace

FixturesBinding::FixturesBinding(FixturesPanel& panel, rdm::FixtureStore& store,
                                 rdm::RdmDiscovery& discovery, rdm::FixtureSettings& settings,
                                 Outcome outcome, QObject* parent)
    : QObject(parent),
      m_panel(panel),
      m_store(store),
      m_discovery(discovery),
      m_settings(settings),
      m_outcome(std::move(outcome)) {
    for (int port = 1; port <= FixturesPanel::kPorts; ++port) {
        auto& model = m_models[std::size_t(port - 1)];
        model = std::make_unique<FixtureTableModel>(store);
        QTableView* table = panel.ports[std::size_t(port - 1)].table;
        table->setModel(model.get());
        const QFontMetrics metrics = table->fontMetrics();
        for (int column = 0; column < FixtureTableModel::ColumnCount; ++column) {
            // The column fits the longer of its heading and the model's widest text, plus 14
            // pixels. It is measured once, so arriving data does not move the columns.
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            const QString widest = FixtureTableModel::widestText(FixtureTableModel::Column(column));
            table->horizontalHeader()->resizeSection(
                column,
                std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(heading)) +
                    14);
        }
        // setModel gives the table a new selection model, so this connection has to come after it.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, port] { selectionChanged(port); });
        // A port with many fixtures gets more of the height than an empty one.
        connect(model.get(), &QAbstractItemModel::modelReset, this, [this, port] {
            // An empty table has weight 1, five fixtures give 6, and from 20 fixtures on the
            // weight stays at 21.
            constexpr int kMostWeight = 20;
            m_panel.setSectionWeight(port, 1 + std::min(this->model(port).rowCount(), kMostWeight));
        });
    }
    connect(panel.discover, &QPushButton::clicked, this, &FixturesBinding::discover);
    connect(panel.startAddress, &QLineEdit::textEdited, this, [this] {
        m_edited = true;
        checkStartAddress();
    });
    connect(panel.label, &QLineEdit::textEdited, this, [this] {
        m_edited = true;
        checkLabel();
    });
    connect(panel.personality, &QComboBox::activated, this, [this] {
        m_edited = true;
        showFootprint();
        // Another personality can have another footprint, which moves the highest start address
        // allowed. An empty address is not judged here, since the range check would turn it red.
        if (!m_panel.startAddress->text().isEmpty()) checkStartAddress();
    });
    connect(panel.apply, &QPushButton::clicked, this, &FixturesBinding::send);
    connect(panel.identify, &QCheckBox::clicked, this, &FixturesBinding::identify);
    connect(&store, &rdm::FixtureStore::tableChanged, this, &FixturesBinding::tableChanged);
    connect(&store, &rdm::FixtureStore::fixtureChanged, this, &FixturesBinding::fixtureChanged);
    connect(&discovery, &rdm::RdmDiscovery::progress, this, &FixturesBinding::progress);
    connect(&discovery, &rdm::RdmDiscovery::portFinished, this, [this] { showStatus(); });
    connect(&discovery, &rdm::RdmDiscovery::finished, this, &FixturesBinding::finished);
    connect(&settings, &rdm::FixtureSettings::finished, this, &FixturesBinding::changeSettled);
    // Comes last because it already uses the models built above. It leaves the sections hidden and
    // the editor empty and disabled.
    showNode(std::nullopt);
}

FixturesBinding::~FixturesBinding() {
    // The models go with the binding while the tables belong to the panel, so the tables let go of
    // them first. The panel must still exist at this point.
    for (FixturesPanel::PortSection& section : m_panel.ports) section.table->setModel(nullptr);
}

// ---- The node ------------------------------------------------------------------

void FixturesBinding::showNode(const std::optional<rdm::RdmNode>& node) {
    // A running read is cancelled when its node leaves the panel, while m_node still names the old
    // one. m_quietEnd is set just for the cancel call, so a finished signal sent during it updates
    // the status but reports no outcome.
    if (m_node && (!node || node->ip != m_node->ip) && m_discovery.isRunning()) {
        m_quietEnd = true;
        m_discovery.cancel();
        m_quietEnd = false;
    }
    m_node = node;
    m_selected.reset();
    for (int port = 1; port <= FixturesPanel::kPorts; ++port) {
        const auto shown =
            node ? std::find_if(node->ports.begin(), node->ports.end(),
                                [port](const rdm::RdmPort& p) { return p.port == port; })
                 : QList<rdm::RdmPort>::const_iterator{};
        // Testing node first matters: without a node the iterator is a default one and must not be
        // compared.
        const bool has = node && shown != node->ports.end();
        FixturesPanel::PortSection& section = m_panel.ports[std::size_t(port - 1)];
        section.box->setVisible(has);
        model(port).showPlace(has ? rdm::FixturePlace{node->ip, port} : rdm::FixturePlace{});
    }
    fillEditor();
    showStatus();
}

// Starts the first read of a node without a click. It holds back while the node is being read,
// once a port has a table, or when an earlier read left an outcome, so coming back to the tab does
// not repeat that read; discover() does so on request.
void FixturesBinding::tabShown() {
    if (!m_node || m_node->ports.isEmpty() || m_discovery.includes(m_node->ip)) return;
    const bool read =
        std::any_of(m_node->ports.begin(), m_node->ports.end(), [this](const rdm::RdmPort& p) {
            return m_store.hasTable({m_node->ip, p.port});
        });
    if (read || !m_discovery.nodeOutcome(m_node->ip).isEmpty()) return;
    m_discovery.readNode(m_node->ip);
    showStatus();
}

// Selecting the row fires selectionChanged, which fills the editor. The port is checked before it
// is used as an index, and a fixture of another node or not in its table is ignored.
void FixturesBinding::showFixture(const rdm::FixturePlace& place, const protocol::RdmUid& uid) {
    if (!m_node || place.nodeIp != m_node->ip || place.port < 1 ||
        place.port > FixturesPanel::kPorts)
        return;
    const int row = model(place.port).rowOf(uid);
    if (row < 0) return;
    QTableView* table = m_panel.ports[std::size_t(place.port - 1)].table;
    table->selectRow(row);
    table->scrollTo(table->model()->index(row, 0));
}

void FixturesBinding::discover() {
    if (!m_node || m_node->ports.isEmpty()) return;
    m_discovery.discoverNode(m_node->ip);
    showStatus();
}

// Needs m_node to be set. The states have a rank: a running read hides the last outcome, an
// outcome hides the count, and the count needs a table, even an empty one.
QString FixturesBinding::portTitle(const rdm::RdmPort& port) const {
    const rdm::FixturePlace place{m_node->ip, port.port};
    QString state = m_discovery.portOutcome(place);
    if (m_discovery.includes(m_node->ip))
        state = tr("reading…");
    else if (state.isEmpty() && m_store.hasTable(place))
        state = rdm::fixtureCount(m_store.fixtures(place).size());
    else if (state.isEmpty())
        state = tr("not read yet");
    // The universes and the state go in with one arg call, so a percent sign in the state is not
    // taken for a placeholder.
    return tr("Port %1 (universe %2): %3")
        .arg(port.port)
        .arg(discovery::NodeList::universeNumbers({port.portAddress}), state);
}

void FixturesBinding::showStatus() {
    const bool running = m_node && m_discovery.includes(m_node->ip);
    const bool rdm = m_node && !m_node->ports.isEmpty();
    m_panel.discover->setEnabled(rdm && !running);
    if (!running) {
        // The range is 0 to 1 because QProgressBar shows a busy animation for 0 to 0. progress()
        // raises a zero total to 1 for the same reason.
        m_panel.progress->setRange(0, 1);
        m_panel.progress->setValue(0);
    }
    QString status;
    if (!m_node) {
        status = QString();
    } else if (!rdm) {
        status = tr("This node has no DMX output port: RDM runs on the outputs");
    } else if (running) {
        status = tr("Reading the fixtures…");
    } else {
        status = m_discovery.nodeOutcome(m_node->ip);
        if (status.isEmpty()) {
            // One port with a table is enough to show a count; tables of 3 and 2 fixtures show 5.
            int fixtures = 0;
            bool read = false;
            for (const rdm::RdmPort& port : m_node->ports) {
                read = read || m_store.hasTable({m_node->ip, port.port});
                fixtures += int(m_store.fixtures({m_node->ip, port.port}).size());
            }
            status = read ? rdm::fixtureCount(fixtures) : tr("Not read yet");
        }
    }
    setText(m_panel.nodeStatus, status);
    if (!m_node) return;
    for (const rdm::RdmPort& port : m_node->ports)
        setText(m_panel.ports[std::size_t(port.port - 1)].box, portTitle(port));
}

void FixturesBinding::progress(int done, int total) {
    m_panel.progress->setRange(0, std::max(total, 1));
    m_panel.progress->setValue(done);
}

void FixturesBinding::finished(const QString& outcome) {
    showStatus();
    if (!m_quietEnd && m_outcome) m_outcome(outcome);
}

void FixturesBinding::tableChanged(const rdm::FixturePlace& place) {
    if (!m_node || place.nodeIp != m_node->ip) return;
    // During a read the titles say "reading…" whatever the tables hold, so the status can wait for
    // its end.
    if (!m_discovery.includes(m_node->ip)) showStatus();
    // A fixture that left its port's table leaves the editor too.
    if (m_selected && m_selected->place == place && !selected()) fillEditor();
}

void FixturesBinding::fixtureChanged(const rdm::FixturePlace& place, const protocol::RdmUid& uid) {
    if (!m_selected || m_selected->place != place || m_selected->uid != uid) return;
    // What the user typed stays; the personalities' names come in.
    if (m_edited) {
        fillPersonalities(*selected());
    } else {
        fillEditor();
    }
}

// ---- The selected fixture ------------------------------------------------------

const FixtureRecord* FixturesBinding::selected() const {
    // Null in two cases: nothing is selected, or the selected fixture is no longer in the store.
    // tableChanged and fillEditor use the second to notice that it has gone.
    return m_selected ? m_store.find(m_selected->place, m_selected->uid) : nullptr;
}

void FixturesBinding::selectionChanged(int port) {
    FixturesPanel::PortSection& section = m_panel.ports[std::size_t(port - 1)];
    const QModelIndexList rows = section.table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        if (m_selected && m_selected->place.port == port) {
            m_selected.reset();
            fillEditor();
        }
        return;
    }
    const FixtureRecord* fixture = model(port).fixture(rows.first().row());
    if (!fixture) return;
    // Set before the other tables are cleared, since clearSelection calls back into this method.
    // Choosing on port 3 after port 1 makes port 1 report an empty selection; it finds port 3
    // stored here and leaves the editor alone.
    m_selected = Selection{fixture->place, fixture->uid};
    // One fixture at a time: the other tables let theirs go.
    for (FixturesPanel::PortSection& other : m_panel.ports) {
        if (&other != &section) other.table->clearSelection();
    }
    fillEditor();
}

// send() takes values from enabled controls alone, so this decides what can be changed. The start
// address and the personality need DEVICE_INFO, the label needs its parameter supported, and
// identify needs just a fixture.
void FixturesBinding::enableEditor(const FixtureRecord* fixture) {
    const bool known = fixture && fixture->info;
    m_panel.editBox->setEnabled(fixture != nullptr);
    m_panel.startAddress->setEnabled(known && fixture->footprint().has_value());
    m_panel.label->setEnabled(fixture && fixture->supports(RdmPid::DeviceLabel));
    m_panel.personality->setEnabled(known && fixture->info->personalityCount >= 1 &&
                                    fixture->supports(RdmPid::DmxPersonality));
    m_panel.identify->setEnabled(fixture != nullptr);
    m_panel.apply->setEnabled(fixture != nullptr);
}

// Brings the whole editor back to the record and drops any unsent edit. The backgrounds return to
// neutral because the filled values have not been judged, and send() would refuse a red one.
void FixturesBinding::fillEditor() {
    const FixtureRecord* fixture = selected();
    if (m_selected && !fixture) m_selected.reset();  // it left its port's table
    m_edited = false;
    enableEditor(fixture);
    for (QLineEdit* field : {m_panel.startAddress, m_panel.label})
        setBackground(field, m_panel.neutralBackground());
    m_panel.startAddress->setToolTip(
        tr("DMX start address, 1 to 512: the fixture's last slot must be 512 at most"));
    m_panel.label->setToolTip(tr("Device label: %1").arg(labelRule()));
    setText(m_panel.editBox, fixture ? tr("Fixture %1").arg(rdm::fixtureName(*fixture))
                                     : tr("Fixture: select one in a table"));
    // An unknown start address leaves the field empty, which send() takes as no change.
    const std::optional<int> start = fixture ? fixture->startAddress() : std::nullopt;
    setText(m_panel.startAddress, start ? QString::number(*start) : QString());
    setText(m_panel.label, fixture ? fixture->label : QString());
    setChecked(m_panel.identify, fixture && fixture->identifying.value_or(false));
    // Emptied so that fillPersonalities finds no earlier choice to keep and selects the fixture's
    // current personality.
    m_panel.personality->clear();
    if (!fixture) {
        setText(m_panel.footprint, QString());
        return;
    }
    fillPersonalities(*fixture);
    showFootprint();
    // The pop-up names each personality once its description is read.
    const QString key = QString::fromStdString(fixture->uid.text()) + fixture->place.nodeIp;
    const int count = fixture->info ? fixture->info->personalityCount : 0;
    if (count > 0 && int(fixture->personalities.size()) < count &&
        m_panel.personality->isEnabled() && !m_personalitiesAsked.contains(key)) {
        m_personalitiesAsked.insert(key);
        m_settings.readPersonalities(*fixture);
    }
}

void FixturesBinding::fillPersonalities(const FixtureRecord& fixture) {
    QComboBox* popUp = m_panel.personality;
    const int count = fixture.info ? fixture.info->personalityCount : 0;
    // A pop-up that already has the right number of entries keeps the user's choice, as when
    // descriptions arrive during an edit. Otherwise the current personality is taken.
    const int chosen = popUp->count() == count ? selectedTag(popUp)
                       : fixture.info          ? fixture.info->currentPersonality
                                               : 0;
    popUp->clear();
    for (int n = 1; n <= count; ++n) {
        const auto known = fixture.personalities.find(n);
        const QString text = known == fixture.personalities.end()
                                 ? tr("%1 (not read yet)").arg(n)
                                 : tr("%1: %2 (%3)")
                                       .arg(n)
                                       .arg(discovery::shownText(known->second.description),
                                            slotsText(known->second.footprint));
        popUp->addItem(text, n);
    }
    if (count > 0) selectTag(popUp, chosen);
}

// Another personality's footprint counts once its description has been read; until then the
// current DEVICE_INFO value stands in. The result is also 0 with no fixture or no DEVICE_INFO.
int FixturesBinding::chosenFootprint() const {
    const FixtureRecord* fixture = selected();
    if (!fixture || !fixture->info) return 0;
    const int chosen = selectedTag(m_panel.personality);
    const auto known = fixture->personalities.find(chosen);
    if (chosen != fixture->info->currentPersonality && known != fixture->personalities.end())
        return known->second.footprint;
    return fixture->info->dmxFootprint;
}

void FixturesBinding::showFootprint() {
    const FixtureRecord* fixture = selected();
    if (!fixture || !fixture->info) {
        setText(m_panel.footprint, fixture ? tr("DEVICE_INFO not read") : QString());
        return;
    }
    const int footprint = chosenFootprint();
    const int start = integerValue(m_panel.startAddress->text());
    // The start slot counts as the first, so 4 slots from 10 read "4 slots: 10 to 13". Without a
    // start of 1 or more the slot count stands alone.
    setText(m_panel.footprint,
            footprint == 0 ? tr("no DMX footprint")
            : start >= 1
                ? tr("%1: %2 to %3").arg(slotsText(footprint)).arg(start).arg(start + footprint - 1)
                : slotsText(footprint));
}

QString FixturesBinding::startAddressRule(int footprint) {
    if (footprint <= 1) return QStringLiteral("1 to 512");
    // 513 less the footprint is the last start that fits: 4 slots may begin at 509 and fill 509 to
    // 512.
    return QStringLiteral("1 to %1, so that its %2 end by 512")
        .arg(513 - footprint)
        .arg(slotsText(footprint));
}

void FixturesBinding::checkStartAddress() {
    const int footprint = chosenFootprint();
    // The same limit that startAddressRule puts into words. With more than 512 slots it falls
    // below 1, no start fits, and the test of last below makes the field red whatever is typed.
    const int last = footprint > 0 ? 513 - footprint : 512;
    const bool valid =
        FieldValidation::acceptsRange(m_panel.startAddress->text(), 1, std::max(last, 1));
    FieldValidation::mark(
        m_panel.startAddress, valid && last >= 1,
        tr("DMX start address, 1 to 512: the fixture's last slot must be 512 at most"),
        kStartCaption, startAddressRule(footprint));
    showFootprint();
}

void FixturesBinding::checkLabel() {
    FieldValidation::mark(m_panel.label, protocol::isRdmText(m_panel.label->text().toStdString()),
                          tr("Device label: %1").arg(labelRule()), kLabelCaption, labelRule());
}

// ---- Sending -------------------------------------------------------------------

void FixturesBinding::send() {
    // One red field stops the whole change, and the message names each red field with its rule.
    // Disabled fields do not count.
    const FixtureRecord* fixture = selected();
    if (!fixture) return;
    QStringList red;
    if (m_panel.startAddress->isEnabled() && isRed(m_panel.startAddress))
        red << tr("%1 %2: %3")
                   .arg(kStartCaption, m_panel.startAddress->text(),
                        startAddressRule(chosenFootprint()));
    if (m_panel.label->isEnabled() && isRed(m_panel.label))
        red << tr("%1 \"%2\": %3").arg(kLabelCaption, m_panel.label->text(), labelRule());
    if (!red.isEmpty()) {
        if (m_outcome)
            m_outcome(tr("Nothing sent to %1: %2")
                          .arg(rdm::fixtureName(*fixture), red.join(QStringLiteral("; "))));
        return;
    }
    rdm::FixtureSettings::Changes changes;
    if (m_panel.personality->isEnabled() &&
        selectedTag(m_panel.personality) != fixture->info->currentPersonality)
        changes.personality = selectedTag(m_panel.personality);
    // An empty field means no change. If the record has no start address, the comparison with an
    // empty optional is unequal for any number, so a typed one is sent.
    if (m_panel.startAddress->isEnabled() && !m_panel.startAddress->text().isEmpty() &&
        integerValue(m_panel.startAddress->text()) != fixture->startAddress())
        changes.startAddress = integerValue(m_panel.startAddress->text());
    if (m_panel.label->isEnabled() && m_panel.label->text() != fixture->label)
        changes.label = m_panel.label->text();
    if (changes.isEmpty()) {
        if (m_outcome) m_outcome(tr("%1: nothing changed").arg(rdm::fixtureName(*fixture)));
        return;
    }
    // Reported before apply, so that this message precedes any outcome that apply brings.
    if (m_outcome) m_outcome(tr("Sending to %1…").arg(rdm::fixtureName(*fixture)));
    m_settings.apply(*fixture, changes);
}

void FixturesBinding::identify(bool on) {
    // Acts at once: it does not wait for the apply button and does not mark the editor as edited.
    if (const FixtureRecord* fixture = selected()) m_settings.identify(*fixture, on);
}

void FixturesBinding::changeSettled(const rdm::FixturePlace& place, const protocol::RdmUid& uid,
                                    const QString& outcome) {
    // The outcome is reported even if another fixture has been selected since. The refill happens
    // just for the same fixture; it shows the record as it now stands and clears m_edited, so
    // later records can fill the editor again.
    if (m_outcome) m_outcome(outcome);
    if (m_selected && m_selected->place == place && m_selected->uid == uid) fillEditor();
}

}  // namespace zeph::panels
