/*
 * Builds the packet for one record kind and passes it on with its destination. The destination is
 * settled first, so an empty one ends the write before a packet is made.
 */
#include "commands/RecordWrite.h"

namespace zeph::commands {

using protocol::ArtNetNode;
using protocol::SettingsRecordKind;

std::optional<protocol::Datagram> RecordWrite::packetOf(ArtNetNode& written,
                                                        SettingsRecordKind record) {
    switch (record) {
    case SettingsRecordKind::Voxir: return written.MakeVoxirSettingsPacket();
    case SettingsRecordKind::Legacy: return written.MakeSettingsPacket();
    case SettingsRecordKind::SettingsNew: break;
    }
    // SettingsNew arrives here by its break, as would a value outside the three cases.
    return written.MakeSettingsNewPacket(false);
}

bool RecordWrite::send(ArtNetNode& written, SettingsRecordKind record) {
    const QString destination = m_broadcast.writeDestination(written);
    if (destination.isEmpty()) return false;
    return m_confirmation.write(written, record, packetOf(written, record), destination);
}

}  // namespace zeph::commands
