#pragma once
// The three vendor settings records a node keeps: sizes, OpCodes, the named
// fields (for dumps and for rig files) and the contents a fresh node holds.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace zeph::nodesim {

enum class Generation { Legacy, Extended, Pixel };
inline constexpr std::array<Generation, 3> kGenerations = {Generation::Legacy, Generation::Extended,
                                                           Generation::Pixel};

namespace rec {
// Common header of every settings record and packet.
inline constexpr int kCommandAt = 12;
inline constexpr int kGuardAt = 14;
inline constexpr int kGuardSize = 16;
inline constexpr int kMacAt = 30;
inline constexpr int kIpAt = 36;
inline constexpr int kMaskAt = 40;
inline constexpr int kGatewayAt = 44;
inline constexpr int kBodyAt = 48;

inline constexpr int kLegacySize = 90;
inline constexpr int kLegacyOnePortSize = 60;
inline constexpr int kExtendedSize = 176;
inline constexpr int kPixelSize = 286;

inline constexpr int kLegacyModeAt = 48;
inline constexpr int kExtendedModeAt = 50;

// Extended record fields the node itself reads.
inline constexpr int kExtendedUniverseAt = 84;   // 4 x be16
inline constexpr int kExtendedRpOptions2At = 124;
inline constexpr int kExtendedNtpServerAt = 134;
inline constexpr quint16 kRpOptions2UsDate = 0x0008;
// Legacy record: port p block at 50 + 10 (p - 1), universe at +8.
inline constexpr int kLegacyPortAt = 50;
inline constexpr int kLegacyPortStride = 10;
inline constexpr int kLegacyOperationModeOffset = 0;
inline constexpr int kLegacyUniverseOffset = 8;
inline constexpr int kExtendedOperationModeAt = 52;  // 4 x u8
// Pixel record: start universes, 16 x be16.
inline constexpr int kPixelStartUniverseAt = 174;
}  // namespace rec

QString generationName(Generation g);
std::optional<Generation> generationFromName(const QString& name);
int recordSize(Generation g);
quint16 requestOpCode(Generation g);
quint16 replyOpCode(Generation g);
std::optional<Generation> generationOfRequestOpCode(quint16 opCode);
// Offset of the network-mode byte; the pixel record has none.
std::optional<int> modeOffset(Generation g);

// What a fresh node of the given identity holds. `serial` varies the port
// universes from node to node.
QByteArray defaultRecord(Generation g, const QByteArray& mac, int serial);

// Puts the reply header on a stored record: packet ID, reply OpCode,
// command 0, zero guard fields and the node's MAC address.
void stampReply(Generation g, QByteArray& record, const QByteArray& mac);

// Named fields of a record, arrays as JSON arrays; fields past `length`
// are left out (the one-port legacy record).
QJsonObject fieldsToJson(Generation g, const QByteArray& record, int length);
// Sets the named fields given; answers an error text for an unknown name or
// a value of the wrong shape.
QString fieldsFromJson(Generation g, QByteArray& record, const QJsonObject& fields);

}  // namespace zeph::nodesim
