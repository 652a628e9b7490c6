#include "rdm/FixtureJson.h"

#include <QJsonObject>

namespace zeph::rdm {

namespace {

// Ports a node can have: its DMX ports 1 to 4.
constexpr int kPorts = 4;

QJsonObject fixtureJson(const FixtureRecord& record) {
    QJsonObject object;
    object.insert(QStringLiteral("port"), record.place.port);
    object.insert(QStringLiteral("portAddress"), record.portAddress);
    object.insert(QStringLiteral("uid"), QString::fromStdString(record.uid.text()));
    const auto text = [&object](const char* key, const QString& value) {
        if (!value.isEmpty()) object.insert(QLatin1String(key), value);
    };
    text("manufacturerLabel", record.manufacturer);
    text("modelDescription", record.model);
    text("deviceLabel", record.label);
    text("softwareVersionLabel", record.softwareVersion);
    text("personalityDescription", record.personality);
    if (record.info) {
        object.insert(QStringLiteral("personality"), record.info->currentPersonality);
        object.insert(QStringLiteral("personalityCount"), record.info->personalityCount);
        object.insert(QStringLiteral("footprint"), record.info->dmxFootprint);
        if (const auto start = record.startAddress()) object.insert(QStringLiteral("startAddress"), *start);
    }
    return object;
}

}  // namespace

std::optional<QJsonArray> fixturesJson(const FixtureStore& store, const QString& nodeIp) {
    QJsonArray fixtures;
    bool known = false;
    for (int port = 1; port <= kPorts; ++port) {
        const FixturePlace place{nodeIp, port};
        if (!store.hasTable(place)) continue;
        known = true;
        for (const FixtureRecord& record : store.fixtures(place)) fixtures.append(fixtureJson(record));
    }
    if (!known) return std::nullopt;
    return fixtures;
}

}  // namespace zeph::rdm
