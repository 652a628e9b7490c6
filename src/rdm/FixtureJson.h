#pragma once
// A node's fixtures as the rig file keeps them: one object per fixture, by
// port and then in the table's order, with what its answers told.

#include <QJsonArray>
#include <QString>
#include <optional>

#include "rdm/FixtureStore.h"

namespace zeph::rdm {

// Nothing when no table of devices has arrived from any port of the node.
std::optional<QJsonArray> fixturesJson(const FixtureStore& store, const QString& nodeIp);

}  // namespace zeph::rdm
