#pragma once
// The settings record kinds in one table: how each arrives (input operation,
// reply OpCode, size), how it is asked for, where a node keeps it, the MAC
// address that names its node, and its key in the node and rig files. The
// reply dispatch, the files and the restore of a file's records all read it.
// Standard library only.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ArtNetNode.h"

namespace zeph::protocol {

struct RecordKind {
    SettingsRecordKind kind;
    const char* key;    // in files: "legacy", "extended", "pixel"
    const char* title;  // in texts: "legacy settings", …
    std::size_t size;   // as a node keeps it (a one-port node's 60-byte reply fills 90)
    OpCode replyCode;
    OpCode requestCode;
    std::optional<std::size_t> networkModeAt;  // the pixel record has none
    bool (ArtNetNode::*input)(Bytes);
    bool (ArtNetNode::*valid)() const;
    std::string (ArtNetNode::*mac)() const;  // the MAC inside the kept record
    Datagram (ArtNetNode::*request)() const;
    Bytes (*kept)(const ArtNetNode&);
};

// Every kind, in the order the reply dispatch offers a datagram to them.
std::span<const RecordKind> recordKinds();
const RecordKind& recordKind(SettingsRecordKind kind);
// The kind that files name `key`; nullptr for none.
const RecordKind* recordKindNamed(std::string_view key);

// The poll reply as the files keep it (for reference; never restored).
inline constexpr const char* kPollReplyKey = "pollReply";

// The settings records a node works with, in the order its panels fill:
// that of its firmware's generation (legacy below 3.0, else the extended
// one), then the pixel record for a pixel controller.
std::vector<SettingsRecordKind> recordsUsedBy(const ArtNetNode& node);
// Every record the node works with has arrived from it.
bool recordsArrived(const ArtNetNode& node);

// Replaces the node's record of that kind by `record` (a whole record as a
// node keeps it, from a file), byte for byte except the node's own MAC
// address (a settings write is addressed by it) and, unless takeIdentity,
// its address, subnet mask, gateway and network mode. False, with nothing
// replaced, for a record of another size or one the input refuses.
bool restoreRecord(ArtNetNode& node, SettingsRecordKind kind, Bytes record, bool takeIdentity);

}  // namespace zeph::protocol
