/*
 * Sends one change to several nodes, a limited number at a time, and collects an outcome for each.
 * A run goes from applyToSelected, or straight from apply, to a fresh reading, whose completion
 * starts writeMore; after that the confirmation's ended signal drives it, settling one target and
 * refilling the freed place. m_next and m_inFlight hold how far the run has come, and m_cancelled
 * stops further sends. Once writing has begun only finishIfDone ends the run, so each path that
 * may leave nothing in flight has to call it.
 */
#include "commands/ManyNodeWrite.h"

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::Alert;
using protocol::ArtNetNode;

namespace {

const QString kTitle = QStringLiteral("Apply To Selected");
const QString kNothingWritten = QStringLiteral("Nothing Written");

}  // namespace

ManyNodeWrite::ManyNodeWrite(discovery::Discovery& discovery, RigReading& reading,
                             RigDialogs& dialogs, SettingsBroadcast& broadcast,
                             WriteConfirmation& confirmation, QObject* parent)
    : QObject(parent),
      m_discovery(discovery),
      m_reading(reading),
      m_dialogs(dialogs),
      m_broadcast(broadcast),
      m_record(broadcast, confirmation) {
    // The confirmation is shared with other users, so written may also hear of writes that are not
    // part of a run and has to filter them.
    connect(&confirmation, &WriteConfirmation::ended, this, &ManyNodeWrite::written);
}

void ManyNodeWrite::refuse(const QString& why) {
    m_discovery.alerts().run(Alert::refusal(kNothingWritten, why));
}

void ManyNodeWrite::applyToSelected(const QList<int>& rows) {
    if (m_running) return;
    QList<const ArtNetNode*> nodes;
    QStringList names;
    for (int row : rows) {
        if (const ArtNetNode* node = m_discovery.nodes().at(row)) {
            nodes << node;
            names << discovery::nodeName(*node);
        }
    }
    const auto offer = offerFor(nodes);
    if (const QString* why = std::get_if<QString>(&offer)) {
        refuse(*why);
        return;
    }
    const std::optional<ManyNodeChange> change = m_discovery.gate().heldWhile(
        [&] { return m_dialogs.askChange(std::get<ChangeOffer>(offer), names); });
    // An accepted dialogue with no field filled in ends here, before any node is read.
    if (change && !change->isEmpty()) apply(rows, *change);
}

void ManyNodeWrite::apply(const QList<int>& rows, const ManyNodeChange& change) {
    if (m_running) return;
    m_targets.clear();
    // Counted even when the change numbers no universes; the limit below is then not tested.
    int universe = change.firstUniverse.value_or(1);
    for (int row : rows) {
        const ArtNetNode* node = m_discovery.nodes().at(row);
        if (!node) continue;
        // Targets are kept by MAC, not by row or pointer, because the reading comes in between and
        // writeMore looks each node up again.
        m_targets.append({discovery::NodeList::macKey(*node), discovery::nodeName(*node), universe,
                          std::nullopt});
        // Starting at 10, a node with four ports and then one with two get 10 and 14, and universe
        // ends at 16, one past the last one taken.
        universe += universesOf(*node);
    }
    if (m_targets.isEmpty()) return;
    // The whole run is refused before anything is read or sent. A start at 63996 with four ports
    // just fits (last 63999); 63998 would reach 64001.
    if (change.firstUniverse && universe - 1 > kLastUniverse) {
        refuse(QStringLiteral("Starting at universe %1, the %2 ports of the selected nodes would "
                              "take universes up to %3; the last is %4.")
                   .arg(*change.firstUniverse)
                   .arg(universe - *change.firstUniverse)
                   .arg(universe - 1)
                   .arg(kLastUniverse));
        return;
    }
    m_change = change;
    // Set before the reading starts, so that a second apply is turned away while the records are
    // still coming in.
    m_running = true;
    m_cancelled = false;
    m_next = 0;
    m_inFlight.clear();
    QStringList macs;
    for (const Target& t : m_targets) macs << t.mac;
    m_reading.read(
        kTitle, macs,
        [this] {
            // Cancel stops new sends only: finishIfDone still waits for the writes in flight,
            // whose outcomes come through written.
            m_dialogs.startProgress(kTitle, QStringLiteral("Writing…"),
                                    static_cast<int>(m_targets.size()), [this] {
                                        m_cancelled = true;
                                        finishIfDone();
                                    });
            writeMore();
            // Needed when no target could be sent: nothing is in flight then, so no ended signal
            // would come to finish the run.
            finishIfDone();
        },
        [this] {
            m_running = false;
            m_discovery.showOutcome(QStringLiteral("Apply To Selected cancelled: nothing written"));
        });
}

void ManyNodeWrite::writeMore() {
    while (!m_cancelled && m_next < m_targets.size() &&
           static_cast<int>(m_inFlight.size()) < kWritesAtOnce) {
        // m_next moves on before the checks, so a target settled without a send is not tried again
        // and takes up none of the places in flight.
        Target& target = m_targets[m_next++];
        const ArtNetNode* node = m_discovery.nodes().at(m_discovery.nodes().indexOfMac(target.mac));
        // An earlier reading's records are not written back: they may be out of date.
        if (!node || m_reading.fetch().unanswered().contains(target.mac) ||
            !protocol::recordsArrived(*node)) {
            settle(target, QStringLiteral("no answer: its settings did not arrive"), false);
            continue;
        }
        if (m_discovery.inConflict(*node)) {
            settle(target, QStringLiteral("not sent: two devices answer at its address"), false);
            continue;
        }
        // The change goes into a copy, so a send that is refused leaves the listed node's record
        // as it was.
        ArtNetNode written = *node;
        applyChange(written, m_change, target.firstUniverse);
        // Read before the send, because the send itself can switch the mode off. Only that change
        // from on to off stops the run; the targets left over become "not sent: cancelled" in
        // finishIfDone.
        const bool broadcasting = m_broadcast.isOn();
        if (!m_record.send(written, changedRecord(written))) {
            settle(target, QStringLiteral("not sent (the status line says why)"), false);
            // The settings-broadcast refusal switched the mode off: no node is written
            // by unicast in its place.
            if (broadcasting && !m_broadcast.isOn()) m_cancelled = true;
            continue;
        }
        m_inFlight[target.mac.toStdString()] = m_next - 1;
    }
}

void ManyNodeWrite::written(const std::string& mac, protocol::SettingsRecordKind,
                            WriteOutcome outcome, const QStringList& fields) {
    const auto it = m_inFlight.find(mac);
    // A write started elsewhere, from a panel for example, has no entry in m_inFlight and is
    // ignored.
    if (!m_running || it == m_inFlight.end()) return;
    Target& target = m_targets[it->second];
    // Erased before writeMore runs, which counts the entries to see whether another write may
    // start.
    m_inFlight.erase(it);
    switch (outcome) {
    case WriteOutcome::Confirmed: settle(target, QStringLiteral("confirmed"), true); break;
    case WriteOutcome::NoAnswer:
        settle(target, QStringLiteral("no answer when read back"), false);
        break;
    case WriteOutcome::Differs:
        settle(target, QStringLiteral("differs: %1").arg(fields.join(QStringLiteral(", "))), false);
        break;
    case WriteOutcome::Superseded:
        settle(target, QStringLiteral("given up for a newer write"), false);
        break;
    }
    // This order matters: writeMore may settle the last targets without sending, and only a
    // finishIfDone after it would notice that the run is over.
    writeMore();
    finishIfDone();
}

void ManyNodeWrite::settle(Target& target, const QString& outcome, bool confirmed) {
    target.outcome = NodeOutcome{target.name, outcome, confirmed};
    int done = 0;
    for (const Target& t : m_targets) done += t.outcome ? 1 : 0;
    m_dialogs.showProgress(
        done, QStringLiteral("Writing: %1 of %2 nodes done").arg(done).arg(m_targets.size()));
}

void ManyNodeWrite::finishIfDone() {
    if (!m_running || !m_inFlight.empty()) return;
    // Targets not yet tried keep the run open unless it was cancelled.
    if (!m_cancelled && m_next < m_targets.size()) return;
    // Cleared before the dialogues below, so a finishIfDone reached again from one of them returns
    // at once.
    m_running = false;
    m_dialogs.finishProgress();
    QList<NodeOutcome> outcomes;
    int confirmed = 0;
    for (Target& t : m_targets) {
        if (!t.outcome)
            t.outcome = NodeOutcome{t.name, QStringLiteral("not sent: cancelled"), false};
        confirmed += t.outcome->confirmed ? 1 : 0;
        outcomes << *t.outcome;
    }
    const QString summary = QStringLiteral("Apply To Selected: %1 of %2 nodes confirmed")
                                .arg(confirmed)
                                .arg(outcomes.size());
    m_discovery.showOutcome(summary);
    m_discovery.gate().heldWhile([&] {
        m_dialogs.showResults(summary, outcomes);
        return true;
    });
    emit ended(outcomes);
}

}  // namespace zeph::commands
