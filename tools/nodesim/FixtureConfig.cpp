/*
 * Turns the fixture entries of a rig file into FixtureSpec values and back, and makes generated
 * fixtures to fill a rig. Both ways start from one table of kinds. When reading, readFixtures
 * builds a default UID for each list entry and hands the entry to fixtureFromJson, whose helpers
 * report into the Reader, so that one check at the end decides whether the entry is accepted. When
 * generating, spreadFixtures lists the usable ports, then for each fixture picks a kind that fits,
 * a free UID and a start address. Ports are counted from 1 in JSON and from 0 in memory.
 */
#include "FixtureConfig.h"

#include <QJsonArray>

#include "Wire.h"

#include <algorithm>
#include <random>

namespace zeph::nodesim {

using wire::hexCode;

namespace {

// Slots in a DMX universe: the upper limit for footprints and start addresses, and the point where
// packing wraps.
constexpr int kSlots = 512;

// The part of a fixture that all units of one model share. UID, addresses and device label are set
// per fixture.
struct Kind {
    quint16 manufacturer;
    const char* manufacturerLabel;
    const char* model;
    quint16 modelId;
    quint16 category;  // E1.20 product category
    quint32 softwareVersionId;
    const char* softwareVersionLabel;
    // Must not be empty, since fittingKind dereferences the smallest one. Order counts too: a
    // personality is chosen by its position here, counted from 1.
    QList<Personality> personalities;
    int manufacturerParameters;
    QList<StatusMessage> statusMessages;
};

// A spot with 130 parameters of its own answers SUPPORTED_PARAMETERS in two
// ACK_OVERFLOW parts; the hazer reports a warning.
const std::vector<Kind>& kinds() {
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid. A seed draws positions in this table, so adding or reordering kinds changes the rig
    // that a given seed yields.
    static const std::vector<Kind> table = {
        {0x7FF1, "Lumen Works", "LW Par 7 RGBW", 0x0107, 0x0101, 0x00020401, "2.4.1",
         {{8, "8 channel RGBW, dimmer, strobe"}, {4, "4 channel RGBW"}, {1, "1 channel dimmer"}},
         0, {}},
        {0x7FF2, "Northbeam", "NB Spot 300", 0x0300, 0x0102, 0x00010900, "1.9.0",
         {{16, "Standard"}, {24, "Extended"}, {12, "Basic"}},
         130, {{0x02, 0x0021, 1, 62}}},
        {0x7FF3, "Dimmerhaus", "DH Dimmer 6", 0x0006, 0x0500, 0x00030100, "3.1",
         {{1, "Single channel"}, {2, "Channel and curve"}},
         0, {}},
        {0x7FF4, "Mistral FX", "MFX Hazer 2", 0x0002, 0x0401, 0x00010200, "1.2",
         {{2, "Haze and fan"}, {4, "Haze, fan, timer, pump"}, {1, "Haze only"}},
         0, {{0x03, 0x0023, 1, 5}}},
    };
    return table;
}

// Leaves out the manufacturer ID, because that belongs to the UID, which the caller sets
// afterwards.
FixtureSpec kindFixture(const Kind& k) {
    FixtureSpec f;
    f.manufacturerLabel = k.manufacturerLabel;
    f.modelDescription = k.model;
    f.softwareVersionLabel = k.softwareVersionLabel;
    f.modelId = k.modelId;
    f.category = k.category;
    f.softwareVersionId = k.softwareVersionId;
    f.personalities = k.personalities;
    f.manufacturerParameters = k.manufacturerParameters;
    f.statusMessages = k.statusMessages;
    return f;
}

// A 16- or 32-bit code as a number or as hex digits after "0x".
quint32 code(Reader& r, const char* key, quint32 fallback, quint32 max) {
    const QJsonValue v = r.take(key);
    if (v.isUndefined())
        return fallback;
    bool ok = false;
    // Stays negative for every type or form that is not understood, so the range check below also
    // catches wrong types and fractions such as 1.5.
    qint64 n = -1;
    if (v.isString() && v.toString().startsWith(QLatin1String("0x")))
        n = v.toString().mid(2).toLongLong(&ok, 16);
    else if (v.isDouble())
        n = v.toInteger(-1);
    // The value is held in 64 bits, so 0xFFFFFFFF is compared without wrapping. The cast is
    // reached only when n is not negative.
    if (n < 0 || quint64(n) > max || (v.isString() && !ok)) {
        r.fail(QStringLiteral("\"%1\" must be a number from 0 to %2, or hex digits after 0x")
                   .arg(QLatin1String(key))
                   .arg(max));
        return fallback;
    }
    return quint32(n);
}

// The limit counts UTF-8 bytes, not characters: an accented letter may take two. A text that is
// too long is still returned, cut, but the recorded error refuses the entry.
QByteArray label(Reader& r, const char* key, const QByteArray& fallback) {
    const QByteArray t = r.string(key, QString::fromUtf8(fallback)).toUtf8();
    if (t.size() > rdm::kTextMax)
        r.fail(QStringLiteral("\"%1\" holds at most %2 bytes")
                   .arg(QLatin1String(key))
                   .arg(rdm::kTextMax));
    return t.left(rdm::kTextMax);
}

// A list replaces the personalities of the kind as a whole. It is checked before the old ones are
// cleared, so after a refusal the later range check for "personality" still works on the earlier
// list.
void readPersonalities(Reader& r, FixtureSpec& f) {
    const QJsonValue v = r.take("personalities");
    if (v.isUndefined())
        return;
    // Anything but an array becomes an empty list here, which the next check refuses.
    const QJsonArray list = v.toArray();
    if (list.isEmpty() || list.size() > FixtureSpec::kMaxPersonalities) {
        r.fail(QStringLiteral("\"personalities\" must list 1 to %1 personalities")
                   .arg(FixtureSpec::kMaxPersonalities));
        return;
    }
    f.personalities.clear();
    for (const QJsonValue& pv : list) {
        Reader pr(pv.toObject(), QStringLiteral("personality"));
        Personality p;
        p.footprint = int(pr.integer("footprint", 1, 0, kSlots));
        p.description = label(pr, "description", {});
        // The inner error gets the outer prefix as well, giving for example: port 1 fixture 2:
        // personality: "footprint" must be an integer from 0 to 512.
        if (const QString e = pr.finish(); !e.isEmpty())
            r.fail(e);
        f.personalities.append(p);
    }
}

// Unlike the personalities, an empty list is accepted, so an entry can take away the messages its
// kind brings.
void readStatusMessages(Reader& r, FixtureSpec& f) {
    const QJsonValue v = r.take("statusMessages");
    if (v.isUndefined())
        return;
    const QJsonArray list = v.toArray();
    f.statusMessages.clear();
    if (list.size() > FixtureSpec::kMaxStatusMessages)
        r.fail(QStringLiteral("at most %1 status messages").arg(FixtureSpec::kMaxStatusMessages));
    for (const QJsonValue& sv : list) {
        Reader sr(sv.toObject(), QStringLiteral("status message"));
        StatusMessage s;
        s.type = quint8(sr.integer("type", 0x02, 0x02, 0x04));
        // Range checks come before each narrowing cast, so no value is cut off by it.
        s.id = quint16(code(sr, "id", 0, 0xFFFF));
        s.data1 = qint16(sr.integer("data1", 0, -32768, 32767));
        s.data2 = qint16(sr.integer("data2", 0, -32768, 32767));
        if (const QString e = sr.finish(); !e.isEmpty())
            r.fail(e);
        f.statusMessages.append(s);
    }
}

}  // namespace

std::optional<FixtureSpec> fixtureFromJson(const QJsonObject& o, const QString& where,
                                           const rdm::Uid& fallback, QString* error) {
    Reader r(o, where);
    FixtureSpec f;
    // Read before all other members, since a known kind replaces the whole spec. Its values then
    // serve as fallbacks for the reads below, so an entry can override single ones.
    const QString kindName = r.string("kind", {});
    if (!kindName.isEmpty()) {
        const auto& all = kinds();
        const auto k = std::find_if(all.begin(), all.end(), [&](const Kind& k) {
            return kindName == QLatin1String(k.model);
        });
        if (k == all.end())
            r.fail(QStringLiteral("unknown kind \"%1\"").arg(kindName));
        else
            f = kindFixture(*k);
    }
    // Set after the kind, which would overwrite it. An entry naming "NB Spot 300" without an ID
    // thus keeps the manufacturer of the fallback, not 0x7FF2.
    f.uid = fallback;
    if (r.has("uid") && r.has("manufacturerId"))
        r.fail(QStringLiteral("give \"uid\" or \"manufacturerId\", not both"));
    const QString uidText = r.string("uid", {});
    if (!uidText.isEmpty()) {
        if (const auto uid = rdm::Uid::parse(uidText))
            f.uid = *uid;
        else
            r.fail(QStringLiteral("\"uid\" must be MMMM:DDDDDDDD in hex digits"));
    }
    // The limit 0x7FFF binds only a "manufacturerId" given in the entry. Without one, the
    // manufacturer from the fallback or from "uid" passes unchanged.
    f.uid.manufacturer = quint16(code(r, "manufacturerId", f.uid.manufacturer, 0x7FFF));
    // Checked once both sources of the UID have been read, so it covers either way of giving it.
    if (f.uid.device == rdm::Uid::kAllDevices || f.uid.manufacturer == 0xFFFF)
        r.fail(QStringLiteral("\"uid\" must not be a broadcast address"));
    f.manufacturerLabel = label(r, "manufacturerLabel", f.manufacturerLabel);
    f.modelDescription = label(r, "modelDescription", f.modelDescription);
    f.deviceLabel = label(r, "deviceLabel", f.deviceLabel);
    f.softwareVersionLabel = label(r, "softwareVersionLabel", f.softwareVersionLabel);
    f.startAddress = int(r.integer("startAddress", f.startAddress, 1, kSlots));
    readPersonalities(r, f);
    // Must follow readPersonalities, whose list sets the upper limit: with three personalities, 4
    // is refused. The default is the first one.
    f.personality = int(r.integer("personality", 1, 1, f.personalities.size()));
    f.modelId = quint16(code(r, "modelId", f.modelId, 0xFFFF));
    f.category = quint16(code(r, "category", f.category, 0xFFFF));
    f.softwareVersionId = code(r, "softwareVersionId", f.softwareVersionId, 0xFFFFFFFFu);
    f.manufacturerParameters = int(r.integer("manufacturerParameters", f.manufacturerParameters, 0,
                                             FixtureSpec::kMaxManufacturerParameters));
    readStatusMessages(r, f);
    // The reads above carry on after an error, so this is the one place where the entry is
    // refused. It has to come after the last read, or members not yet read would count as unknown.
    if (const QString e = r.finish(); !e.isEmpty()) {
        *error = e;
        return std::nullopt;
    }
    return f;
}

void readFixtures(Reader& r, NodeSpec& spec, int serial) {
    const QJsonValue v = r.take("fixtures");
    if (v.isUndefined())
        return;
    // MAC, OEM code and port count must already be in the spec, because the model and the valid
    // port numbers are judged by them.
    const Model* model = findModel(identifyModel(spec.mac, spec.oem));
    if (!model || model->pixel) {
        r.fail(QStringLiteral("only the maker's DMX nodes answer RDM: \"fixtures\" is refused"));
        return;
    }
    const QJsonObject ports = v.toObject();
    for (auto it = ports.begin(); it != ports.end(); ++it) {
        bool ok = false;
        const int port = it.key().toInt(&ok);
        // The keys are port numbers written as text. A key that is no number or names no port is
        // skipped, with the error kept in the reader.
        if (!ok || port < 1 || port > spec.ports) {
            r.fail(QStringLiteral("\"fixtures\": no port \"%1\" (the node has %2)")
                       .arg(it.key())
                       .arg(spec.ports));
            continue;
        }
        const QJsonArray list = it.value().toArray();
        if (list.size() > RdmGateway::kMaxFixturesPerPort)
            r.fail(QStringLiteral("at most %1 fixtures on a port")
                       .arg(RdmGateway::kMaxFixturesPerPort));
        // The position takes the low 12 bits, the port the next four and the serial the rest:
        // serial 2, port 1, first fixture gives 0x00021001. The default therefore changes when an
        // entry moves within its list.
        for (int i = 0; i < list.size(); ++i) {
            // Serial, port and position make the default device part.
            const rdm::Uid fallback{kDefaultFixtureManufacturer,
                                    quint32(serial) << 16 | quint32(port) << 12 | quint32(i + 1)};
            QString error;
            const auto f = fixtureFromJson(
                list.at(i).toObject(), QStringLiteral("port %1 fixture %2").arg(port).arg(i + 1),
                fallback, &error);
            // The first bad fixture ends the reading of all ports.
            if (!f) {
                r.fail(error);
                return;
            }
            spec.fixtures[port - 1].append(*f);
        }
    }
}

// Writes the form readFixtures takes: array index 0 becomes key "1", and ports without fixtures
// are left out.
QJsonObject fixturesToJson(const PortFixtures& fixtures) {
    QJsonObject o;
    for (size_t p = 0; p < fixtures.size(); ++p) {
        QJsonArray list;
        for (const FixtureSpec& f : fixtures[p])
            list.append(fixtureToJson(f));
        if (!list.isEmpty())
            o.insert(QString::number(p + 1), list);
    }
    return o;
}

// Defaults differ by serial, port and position, but a UID written by hand may equal another one or
// a default, so the whole rig is compared. The search stops at the first repeat.
QString duplicateUid(const RigConfig& rig) {
    std::set<rdm::Uid> seen;
    for (const NodeSpec& n : rig.nodes)
        for (const auto& port : n.fixtures)
            for (const FixtureSpec& f : port)
                if (!seen.insert(f.uid).second)
                    return QStringLiteral("fixture UID %1 is used twice").arg(f.uid.text());
    return {};
}

int generatedKinds() { return int(kinds().size()); }

namespace {
// `drawn`, or the next kind after it that fits in `channels` slots.
int fittingKind(int drawn, int channels) {
    for (int i = 0; i < generatedKinds(); ++i) {
        const Kind& k = kinds()[size_t(drawn + i) % kinds().size()];
        const auto smallest = std::min_element(k.personalities.begin(), k.personalities.end(),
                                               [](const Personality& a, const Personality& b) {
                                                   return a.footprint < b.footprint;
                                               });
        if (smallest->footprint <= channels)
            return (drawn + i) % generatedKinds();
    }
    return drawn;
}
}  // namespace

// For the NB Spot 300, 20 channels select the 16-slot personality, number 1. With 10 channels none
// fits, and the 12-slot one, number 3, is taken although it needs more.
FixtureSpec generatedFixture(int kind, const rdm::Uid& uid, int channels, int startAddress) {
    const Kind& k = kinds()[size_t(kind) % kinds().size()];
    FixtureSpec f = kindFixture(k);
    f.uid = uid;
    int best = -1;
    int smallest = 0;
    for (int i = 0; i < k.personalities.size(); ++i) {
        const int fp = k.personalities[i].footprint;
        // Strictly greater, so the first of several equal footprints wins.
        if (fp <= channels && (best < 0 || fp > k.personalities[best].footprint))
            best = i;
        if (fp < k.personalities[smallest].footprint)
            smallest = i;
    }
    f.personality = (best < 0 ? smallest : best) + 1;
    f.startAddress = startAddress;
    return f;
}

// Does not reserve what it finds: the caller adds the UID to `used` before asking again.
rdm::Uid freeUid(int kind, const std::set<rdm::Uid>& used, quint32 from) {
    rdm::Uid uid{kinds()[size_t(kind) % kinds().size()].manufacturer, from};
    while (used.count(uid))
        ++uid.device;
    return uid;
}

// Goes by the highest end, not by gaps: fixtures of 8 slots at 1 and of 16 at 101 give 117. One of
// 8 slots at 505 ends at 512, so the answer is 1.
int nextFreeAddress(const QList<FixtureSpec>& fixtures) {
    int next = 1;
    for (const FixtureSpec& f : fixtures)
        next = std::max(next, f.startAddress + f.footprint());
    return next > kSlots ? 1 : next;
}

QString spreadFixtures(RigConfig& rig, int count, quint32 seed) {
    if (count <= 0)
        return {};
    // The output ports of the maker's DMX nodes, as they start.
    std::vector<std::pair<int, int>> ports;
    // A temporary Node, built from a copy of the spec, tells which ports are outputs, because that
    // depends on its records. The rig itself is not touched here.
    for (int i = 0; i < int(rig.nodes.size()); ++i) {
        const Node n(i, rig.nodes[i]);
        if (!n.answersRdm())
            continue;
        for (const GatewayPort& gp : n.gatewayPorts())
            if (gp.output)
                ports.emplace_back(i, gp.index);
    }
    if (ports.empty())
        return QStringLiteral("the rig has no DMX output port of an RDM node for --fixtures");
    // Gathered over the whole rig, so generated UIDs avoid those already given in the rig file.
    std::set<rdm::Uid> used;
    for (const NodeSpec& n : rig.nodes)
        for (const auto& list : n.fixtures)
            for (const FixtureSpec& f : list)
                used.insert(f.uid);
    // The C++ standard fixes this generator's sequence, and a plain modulo draws from it below, so
    // a seed gives the same kinds with every standard library.
    std::mt19937 random(seed);
    std::vector<quint32> next(size_t(generatedKinds()), 1);  // device parts tried so far, per kind
    // The first ports take the remainder: 10 fixtures on 4 ports become 3, 3, 2 and 2.
    const int perPort = count / int(ports.size());
    const int extra = count % int(ports.size());
    for (int i = 0; i < int(ports.size()); ++i) {
        QList<FixtureSpec>& list = rig.nodes[ports[i].first].fixtures[ports[i].second];
        const int k = perPort + (i < extra ? 1 : 0);
        if (list.size() + k > RdmGateway::kMaxFixturesPerPort)
            return QStringLiteral("at most %1 fixtures on a port: --fixtures %2 puts %3 on some")
                .arg(RdmGateway::kMaxFixturesPerPort)
                .arg(count)
                .arg(list.size() + k);
        int start = nextFreeAddress(list);
        for (int j = 0; j < k; ++j) {
            // Each takes its share of the slots left; past 512 they overlap.
            const int channels = (kSlots - start + 1) / (k - j);
            const int kind = fittingKind(int(random() % quint32(generatedKinds())), channels);
            const rdm::Uid uid = freeUid(kind, used, next[size_t(kind)]);
            // The next search for this kind starts after this UID instead of going over all the
            // earlier ones again.
            next[size_t(kind)] = uid.device + 1;
            used.insert(uid);
            FixtureSpec f = generatedFixture(kind, uid, channels, start);
            // Both the fixture and the running address go back to 1, so those that follow pack on
            // from there. From slot 505, 8 slots still fit and 12 do not.
            if (start + f.footprint() - 1 > kSlots)
                f.startAddress = start = 1;
            start += f.footprint();
            list.append(f);
        }
    }
    return {};
}

}  // namespace zeph::nodesim
