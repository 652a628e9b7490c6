#pragma once
// Fixtures in rig files (a node's "fixtures": per port a list), generated
// fixtures of a few kinds, and --fixtures N spreading them over a rig.

#include <QJsonObject>
#include <QString>

#include <optional>
#include <set>

#include "Fixture.h"
#include "JsonReader.h"
#include "RigConfig.h"

namespace zeph::nodesim {

inline constexpr int kMaxGeneratedFixtures = 100000;
inline constexpr quint16 kDefaultFixtureManufacturer = 0x7FF1;

// One fixture entry; `fallback` is its UID when the entry gives none.
std::optional<FixtureSpec> fixtureFromJson(const QJsonObject& o, const QString& where,
                                           const rdm::Uid& fallback, QString* error);

// The node's "fixtures" entry: {"1": [fixture, ...], "3": [...]}. Refused
// on a node that answers no RDM and for a port it does not have.
void readFixtures(Reader& r, NodeSpec& spec, int serial);
// Empty when the node has none.
QJsonObject fixturesToJson(const PortFixtures& fixtures);

// A UID given twice in the rig; empty when each is unique.
QString duplicateUid(const RigConfig& rig);

// A fixture of generated kind `kind` (any number: taken modulo the kinds)
// in its largest personality of at most `channels` slots (else its
// smallest), at `startAddress`.
FixtureSpec generatedFixture(int kind, const rdm::Uid& uid, int channels, int startAddress);
int generatedKinds();
// The first UID of the kind's manufacturer not in `used`, from device part `from` on.
rdm::Uid freeUid(int kind, const std::set<rdm::Uid>& used, quint32 from = 1);
// The address after the last slot the fixtures use (1 when none, or when
// that is past 512).
int nextFreeAddress(const QList<FixtureSpec>& fixtures);

// Adds `count` generated fixtures to the DMX output ports of the rig's RDM
// nodes, one port after the other, each port's packed from its first free
// slot; the kinds are drawn with `seed`. Answers an error text.
QString spreadFixtures(RigConfig& rig, int count, quint32 seed);

}  // namespace zeph::nodesim
