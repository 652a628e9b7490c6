#pragma once
// Rig files: a JSON list of nodes, the built-in default rig and generated
// rigs of N mixed nodes.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "Node.h"

namespace zeph::nodesim {

struct RigConfig {
    std::optional<QByteArray> writeGuard;  // 16 bytes; none: the built-in default
    std::vector<NodeSpec> nodes;
};

inline constexpr int kMaxNodes = 10000;

// Parses a rig file's text; `error` receives the reason for a refusal.
std::optional<RigConfig> parseRig(const QByteArray& json, QString* error);
std::optional<RigConfig> loadRigFile(const QString& path, QString* error);
// The six nodes of tools/nodesim/rigs/default.json, built in.
RigConfig defaultRig();
// `count` nodes cycling through every model with realistic firmware.
RigConfig generateRig(int count);

// The rig's nodes as a rig file (for --print-rig).
QByteArray rigToJson(const RigConfig& rig);

// The address the rig gives to the node at `index` when its entry has none:
// 10.77.0.10 upward, skipping host parts 0 and 255.
quint32 defaultAddress(int index);

// Prefix length of a contiguous mask, or nothing.
std::optional<int> prefixLength(quint32 mask);

}  // namespace zeph::nodesim
