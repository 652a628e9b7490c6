#include "commands/PanelWrite.h"

#include <algorithm>

#include "protocol/RecordKinds.h"

namespace zeph::commands {

using protocol::ArtNetNode;

bool PanelWrite::write(const ArtNetNode& node, discovery::PanelSet set,
                       protocol::SettingsRecordKind record, const Collect& collect) {
    if (!m_discovery.mayCommand(node)) return false;
    // A field shown red cannot be sent as typed: nothing is collected or sent.
    if (const auto refusal = m_panels.invalidEntriesAlert(set, node)) {
        m_discovery.alerts().run(*refusal);
        return false;
    }
    // The panels the write takes must show this node: a record of the node
    // selected before would otherwise be written into this one. The pixel
    // record takes its own panel; a settings record also the network copy
    // that the pixel record fills.
    const auto records = record == protocol::SettingsRecordKind::Voxir
                             ? std::vector{record}
                             : protocol::recordsUsedBy(node);
    if (!std::all_of(records.begin(), records.end(),
                     [&](auto kind) { return m_panels.filledFor(kind, node); })) {
        m_confirmation.write(node, record, std::nullopt, {});
        return false;
    }
    ArtNetNode written = node;
    collect(m_panels, written);
    if (!m_record.send(written, record)) return false;
    m_panels.changes().clear(m_panels.writtenPanels(node, record));
    return true;
}

}  // namespace zeph::commands
