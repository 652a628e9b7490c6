#pragma once
// The one way a settings record goes to a node, for a panel set's Apply and
// for Apply To Selected: its write packet built from the node's records as
// written, sent where the settings-broadcast rule sends it (nothing for a
// node in an address conflict), and read back by the write confirmation.

#include <optional>

#include "commands/SettingsBroadcast.h"
#include "commands/WriteConfirmation.h"
#include "protocol/ArtNetNode.h"

namespace zeph::commands {

class RecordWrite {
public:
    RecordWrite(SettingsBroadcast& broadcast, WriteConfirmation& confirmation)
        : m_broadcast(broadcast), m_confirmation(confirmation) {}

    // Writes record `record` of `written` (a copy of the listed node holding
    // the record as it is to be written); true when it went out.
    bool send(protocol::ArtNetNode& written, protocol::SettingsRecordKind record);

    // The write packet of that record: the pixel record's, or the settings
    // record of the node's generation (to the node's settings, not itself).
    static std::optional<protocol::Datagram> packetOf(protocol::ArtNetNode& written,
                                                      protocol::SettingsRecordKind record);

private:
    SettingsBroadcast& m_broadcast;
    WriteConfirmation& m_confirmation;
};

}  // namespace zeph::commands
