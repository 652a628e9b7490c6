/*
 * Fills the store with one port's devices through a chain of callbacks: start() asks for the
 * table, tableRead() stores it, then ask() and answered() alternate until a fixture's GETs run out
 * and fixtureDone() moves to the next. The reader has one request outstanding at most, so
 * m_fixture and m_step alone say where it is. The fixture's record is looked up in the store again
 * at each step, because the fixture may have left the table meanwhile.
 */
#include "rdm/PortReader.h"

#include <array>

#include "rdm/FixtureAnswers.h"

namespace zeph::rdm {

using protocol::RdmPid;

namespace {

// The order matters: ask() checks supports() against the record as stored so far, so the supported
// list has to come first, and readRequest() gets a record that already holds the earlier answers.
constexpr std::array kFixtureReads{
    RdmPid::SupportedParameters,       RdmPid::DeviceInfo,  RdmPid::ManufacturerLabel,
    RdmPid::DeviceModelDescription,    RdmPid::DeviceLabel, RdmPid::SoftwareVersionLabel,
    RdmPid::DmxPersonalityDescription,
};

// The table's part of a port's progress; the fixtures share the rest.
constexpr double kTableShare = 0.1;

}  // namespace

PortReader::PortReader(RdmSessions& sessions, FixtureStore& store, const RdmNode& node,
                       RdmPort port, bool flush, QObject* parent)
    : QObject(parent),
      m_sessions(sessions),
      m_store(store),
      m_session(sessions.session(node.ip, port.port)),
      m_place{node.ip, port.port},
      m_nodeName(node.name),
      m_portAddress(port.portAddress),
      m_flush(flush) {}

// The callbacks handed to the session capture this, so they must be withdrawn before the reader
// goes.
PortReader::~PortReader() { m_session.cancel(this); }

void PortReader::start() {
    m_session.readTable(this, m_portAddress, m_flush,
                        [this](const TableAnswer& table) { tableRead(table); });
}

void PortReader::stop() {
    m_session.cancel(this);
    // Set without emitting finished(): whoever stops a reader gets no report from it.
    m_finished = true;
}

double PortReader::fraction() const {
    if (m_finished) return 1;
    // An empty table gives 0 until finish() sets m_finished, which also keeps a zero size out of
    // the division below.
    if (!m_tableRead || m_table.uids.empty()) return 0;
    // With 2 of 4 fixtures done this is 0.1 + 0.9 * 2 / 4 = 0.55; it moves per fixture, not per
    // GET.
    return kTableShare + (1 - kTableShare) * double(m_fixture) / double(m_table.uids.size());
}

bool PortReader::answered() const {
    return m_table.kind != TableAnswer::Kind::NoAnswer &&
           m_table.kind != TableAnswer::Kind::NotSent;
}

QString PortReader::outcome() const {
    const QString table = m_table.text();
    if (m_unanswered == 0) return table;
    return QStringLiteral("%1, %2 not answering").arg(table).arg(m_unanswered);
}

void PortReader::tableRead(const TableAnswer& table) {
    m_table = table;
    m_tableRead = true;
    // Without a whole table the reader writes nothing, so it does not replace what the store holds
    // for the port.
    if (table.kind != TableAnswer::Kind::Table) {
        finish();
        return;
    }
    m_store.setTable(m_place, m_nodeName, m_portAddress, table.uids);
    emit progressed();
    readFixture();
}

void PortReader::readFixture() {
    if (m_fixture >= m_table.uids.size()) {
        finish();
        return;
    }
    m_step = 0;
    m_problems.clear();
    ask();
}

void PortReader::ask() {
    const protocol::RdmUid uid = m_table.uids[m_fixture];
    for (; m_step < kFixtureReads.size(); ++m_step) {
        const FixtureRecord* record = m_store.find(m_place, uid);
        if (!record) break;  // left the table (a newer one came)
        const RdmPid pid = kFixtureReads[m_step];
        if (!record->supports(pid)) continue;
        const std::optional<protocol::RdmRequest> request = readRequest(pid, *record);
        if (!request) continue;
        // Advanced before the request goes out, because answered() comes back to ask(), which must
        // go on with the next GET.
        ++m_step;
        m_session.request(this, m_portAddress,
                          {m_sessions.sourceUid(), uid, *request,
                           [this, pid](const RdmAnswer& answer) { answered(pid, answer); }});
        return;
    }
    fixtureDone();
}

void PortReader::answered(RdmPid pid, const RdmAnswer& answer) {
    const FixtureRecord* known = m_store.find(m_place, m_table.uids[m_fixture]);
    if (!known) {
        fixtureDone();
        return;
    }
    FixtureRecord record = *known;
    bool stop = false;
    switch (answer.kind) {
    case RdmAnswer::Kind::Ack:
        if (!readInto(record, pid, answer.data))
            m_problems << QStringLiteral("%1: unreadable answer").arg(pidName(pid));
        break;
    case RdmAnswer::Kind::Nack:
        // A device without the optional list says so by NR_UNKNOWN_PID.
        if (pid != RdmPid::SupportedParameters ||
            answer.nackReason != protocol::RdmNackReason::UnknownPid)
            m_problems << QStringLiteral("%1: %2").arg(pidName(pid), answer.text());
        break;
    case RdmAnswer::Kind::TooLong:
        m_problems << QStringLiteral("%1: %2").arg(pidName(pid), answer.text());
        break;
    case RdmAnswer::Kind::NoAnswer:
    case RdmAnswer::Kind::NotSent:
        m_problems << QStringLiteral("%1: %2").arg(pidName(pid), answer.text());
        stop = true;
        break;
    }
    record.problem = m_problems.join(QStringLiteral("; "));
    m_store.update(record);
    if (answer.kind == RdmAnswer::Kind::NotSent) {
        finish();  // the endpoint refuses: the status line says why
        return;
    }
    // No answer gives up this fixture only; the ones after it are still asked.
    if (stop) {
        ++m_unanswered;
        fixtureDone();
        return;
    }
    ask();
}

void PortReader::fixtureDone() {
    ++m_fixture;
    emit progressed();
    readFixture();
}

void PortReader::finish() {
    m_finished = true;
    emit progressed();
    emit finished();
}

}  // namespace zeph::rdm
