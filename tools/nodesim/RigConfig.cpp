/*
 * Turns JSON text into checked node descriptions and back, and builds the built-in and generated
 * rigs through the same parser. parseRig lays each node entry over the shared defaults and hands
 * it to readNode, which fills a NodeSpec. Values missing from an entry are derived from ones read
 * before it, so the order of the reads matters. Failures gather in the readers and come out when
 * finish is called; one failed node refuses the whole rig. rigToJson writes finished specs, with
 * the shared defaults already worked in.
 */
#include "RigConfig.h"

#include "FixtureConfig.h"
#include "JsonReader.h"
#include "Wire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace zeph::nodesim {

using namespace wire;

namespace {

constexpr quint32 kRigNet = 0x0A4D0000;  // 10.77.0.0/16
constexpr quint32 kRigMask = 0xFFFF0000;
constexpr quint32 kFirstAddress = 0x0A4D000A;  // 10.77.0.10

// Major and minor are separate whole numbers from 0 to 255: "2.12" gives 2 and 12, not a decimal
// fraction. "3" and "1.2.3" fail on the count of parts, "2." on its empty second part, which toInt
// does not accept.
std::optional<std::pair<int, int>> parseFirmware(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const int major = parts[0].toInt(&ok1);
    const int minor = parts[1].toInt(&ok2);
    if (!ok1 || !ok2 || major < 0 || major > 255 || minor < 0 || minor > 255)
        return std::nullopt;
    return std::pair{major, minor};
}

// The choice also steers readNode's default bindIndex, which is 1 from major version 3 on and 0
// below it. macNibble is tested before pixel, so a model with both gets 2.12.
QString defaultFirmware(const Model* m) {
    if (!m)
        return QStringLiteral("1.0");
    if (m->macNibble >= 0)
        return QStringLiteral("2.12");
    return m->pixel ? QStringLiteral("3.8") : QStringLiteral("4.2");
}

quint32 classfulMask(quint32 ip) {
    if ((ip & kRigMask) == kRigNet)
        return kRigMask;
    const quint32 first = ip >> 24;
    return first < 128 ? 0xFF000000u : first < 192 ? 0xFFFF0000u : 0xFFFFFF00u;
}

// Without a "recorder" entry the setup keeps the values it came with. The file states free space
// while the setup holds total capacity, so the capacity can only be set once the shows have been
// added up.
void readRecorder(Reader& r, RecorderSetup& s) {
    const QJsonValue v = r.take("recorder");
    if (v.isUndefined())
        return;
    Reader rr(v.toObject(), QStringLiteral("recorder"));
    const qint64 freeSpace = rr.integer("freeSpace", s.capacity, 0, qint64(1) << 50);
    s.volume = rr.string("volume", QString::fromUtf8(s.volume)).toUtf8();
    s.clockOffsetSeconds = rr.integer("clockOffset", 0, -(qint64(1) << 40), qint64(1) << 40);
    s.masterScript = cutUtf8(rr.string("masterScript", {}).toUtf8(), Recorder::kTextMax);
    qint64 recorded = 0;
    for (const QJsonValue& sv : rr.take("shows").toArray()) {
        Reader sr(sv.toObject(), QStringLiteral("show"));
        // The default -1 lies outside the accepted range, so it marks a missing number and the
        // check below can tell it from show 0.
        const int n = int(sr.integer("number", -1, 0, 255));
        Show show;
        show.description = cutUtf8(sr.string("description", {}).toUtf8(), Recorder::kTextMax);
        show.followOn = int(sr.integer("followOn", 0, 0, 255));
        show.size = sr.integer("size", 0, 0, qint64(1) << 50);
        if (n < 0)
            sr.fail(QStringLiteral("\"number\" is required"));
        // A faulty show is neither stored nor counted. Its failure passes to the recorder's reader
        // and from there to the node's, which refuses the node, while the loop goes on to the next
        // show.
        if (const QString e = sr.finish(); !e.isEmpty()) {
            rr.fail(e);
            continue;
        }
        s.shows[n] = show;
        recorded += show.size;
    }
    // With freeSpace 1000 and two shows of 200 and 300 bytes the capacity becomes 1500. rigToJson
    // subtracts the recorded bytes again and writes 1000, so a written rig reads back with the
    // same capacity.
    s.capacity = freeSpace + recorded;
    if (const QString e = rr.finish(); !e.isEmpty())
        r.fail(e);
}

// Needs spec.mac and spec.serial in their final form, since the default records are built from
// them. Each record starts as its generation's default, may be replaced by "hex" and is then
// changed by "fields".
void readRecords(Reader& r, NodeSpec& spec) {
    const QJsonValue v = r.take("records");
    if (v.isUndefined())
        return;
    const QJsonObject all = v.toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const auto g = generationFromName(it.key());
        if (!g) {
            r.fail(QStringLiteral("unknown record \"%1\"").arg(it.key()));
            continue;
        }
        Reader rr(it.value().toObject(), it.key());
        QByteArray record = defaultRecord(*g, spec.mac, spec.serial);
        const QJsonValue hexValue = rr.take("hex");
        if (!hexValue.isUndefined()) {
            // If the text does not give exactly the record's size, the default record stays in
            // place, so the fields below still work on a record of the right length.
            const auto bytes = fromHex(hexValue.toString(), recordSize(*g));
            if (bytes)
                record = *bytes;
            else
                rr.fail(QStringLiteral("\"hex\" must hold %1 bytes").arg(recordSize(*g)));
        }
        // Applied after "hex", so an entry can give a raw record and still override single fields
        // of it.
        const QJsonValue fields = rr.take("fields");
        if (!fields.isUndefined())
            if (const QString e = fieldsFromJson(*g, record, fields.toObject()); !e.isEmpty())
                rr.fail(e);
        if (const QString e = rr.finish(); !e.isEmpty())
            r.fail(e);
        // Stored even after a failure; the failure noted in r makes readNode drop the whole spec.
        spec.records.insert(*g, record);
    }
}

std::optional<NodeSpec> readNode(const QJsonObject& o, int index, QString* error) {
    Reader r(o, QStringLiteral("node %1").arg(index));
    NodeSpec spec;
    // The default counts from 1, as 0 is outside the range. Being different for each index, it
    // also keeps the MAC addresses and names derived from it apart.
    spec.serial = int(r.integer("serial", index + 1, 1, 65535));
    const QString modelName = r.string("model", {});
    const Model* model = findModel(modelName);
    // "Unknown" is accepted without a model entry. The defaults below then fall back to one port,
    // firmware 1.0 and the name "Node", but a MAC address cannot be derived and has to be given.
    const bool unknown = modelName == QLatin1String("Unknown");
    if (!model && !unknown)
        r.fail(modelName.isEmpty() ? QStringLiteral("\"model\" is required")
                                   : QStringLiteral("unknown model \"%1\"").arg(modelName));
    if (unknown && !r.has("mac"))
        r.fail(QStringLiteral("an Unknown node needs a \"mac\""));

    const QString macText = r.string("mac", {});
    if (!macText.isEmpty()) {
        if (const auto mac = parseMac(macText))
            spec.mac = *mac;
        else
            r.fail(QStringLiteral("\"mac\" must be six hex bytes separated by colons"));
    } else if (model) {
        // Derived from model and serial, so two nodes that share both get the same address, which
        // parseRig refuses.
        spec.mac = makeMac(*model, spec.serial);
    }
    const QString oemText = r.string("oem", {});
    bool oemOk = true;
    // Read as hexadecimal. The limit of four digits below keeps the value within 16 bits, so the
    // cast drops nothing from an accepted text; shorter texts pass too.
    spec.oem = oemText.isEmpty() ? (model ? model->oem : 0) : quint16(oemText.toUInt(&oemOk, 16));
    if (!oemOk || oemText.size() > 4)
        r.fail(QStringLiteral("\"oem\" must be four hex digits"));

    const auto firmware = parseFirmware(r.string("firmware", defaultFirmware(model)));
    if (!firmware)
        r.fail(QStringLiteral("\"firmware\" must be major.minor, as \"4.2\""));
    else
        std::tie(spec.firmwareMajor, spec.firmwareMinor) = *firmware;
    spec.ports = int(r.integer("ports", model ? model->ports : 1, 0, 4));
    // Must follow the firmware, whose major version picks the default.
    spec.bindIndex = int(r.integer("bindIndex", spec.firmwareMajor >= 3 ? 1 : 0, 0, 1));
    spec.extraBinds = int(r.integer("extraBinds", 0, 0, NodeSpec::kMaxExtraBinds));
    spec.replyLength = int(r.integer("replyLength", NodeSpec::kMakerReplyLength, NodeSpec::kMinReplyLength,
                                     NodeSpec::kMaxReplyLength));

    spec.ip = r.address("ip").value_or(defaultAddress(index));
    spec.mask = r.address("mask").value_or(classfulMask(spec.ip));
    spec.gateway = r.address("gateway").value_or((spec.ip & spec.mask) | 0xFE);
    spec.networkMode = quint8(r.integer("networkMode", 0, 0, 3));

    const QString shown = model ? model->name : QStringLiteral("Node");
    spec.shortName = r.string("shortName", QStringLiteral("Node %1").arg(spec.serial, 4, 10, QLatin1Char('0'))).toUtf8();
    spec.longName = r.string("longName", QStringLiteral("%1 node %2").arg(shown).arg(spec.serial)).toUtf8();
    spec.nodeReport = r.string("nodeReport", {}).toUtf8();

    Faults& f = spec.faults;
    r.range("pollDelay", f.pollDelayMinMs, f.pollDelayMaxMs);
    r.range("replyDelay", f.replyDelayMinMs, f.replyDelayMaxMs);
    f.loss = r.number("loss", 0.0, 0.0, 1.0);
    f.duplicates = int(r.integer("duplicates", 0, 0, 100));
    f.garbage = r.boolean("garbage", false);
    f.discoveryMs = int(r.integer("discoveryTime", f.discoveryMs, 0, 600000));

    readRecords(r, spec);
    readRecorder(r, spec.recorder);
    readFixtures(r, spec, spec.serial);
    // The failures noted by all the reads above surface here, so a half-filled spec does not leave
    // this function.
    if (const QString e = r.finish(); !e.isEmpty()) {
        *error = e;
        return std::nullopt;
    }
    return spec;
}

}  // namespace

quint32 defaultAddress(int index) {
    // Host parts 1 to 254 of 10.77.0.x, 10.77.1.x, ... counted from 10.77.0.10.
    const int position = int(kFirstAddress & 0xFF) - 1 + index;
    return kRigNet | quint32(position / 254) << 8 | quint32(position % 254 + 1);
}

std::optional<int> prefixLength(quint32 mask) {
    int n = 0;
    while (n < 32 && (mask & (0x80000000u >> n)))
        ++n;
    if (n < 32 && (mask << n) != 0)
        return std::nullopt;
    return n;
}

std::optional<RigConfig> parseRig(const QByteArray& json, QString* error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) {
        *error = pe.error != QJsonParseError::NoError
                     ? QStringLiteral("not JSON: %1 at offset %2").arg(pe.errorString()).arg(pe.offset)
                     : QStringLiteral("a rig file is a JSON object with a \"nodes\" list");
        return std::nullopt;
    }
    Reader top(doc.object(), QStringLiteral("rig"));
    RigConfig rig;
    const QString guard = top.string("writeGuard", {});
    if (!guard.isEmpty()) {
        rig.writeGuard = fromHex(guard, rec::kGuardSize);
        if (!rig.writeGuard)
            top.fail(QStringLiteral("\"writeGuard\" must be 32 hex digits"));
    }
    const QJsonObject defaults = top.take("defaults").toObject();
    const QJsonArray nodes = top.take("nodes").toArray();
    if (const QString e = top.finish(); !e.isEmpty()) {
        *error = e;
        return std::nullopt;
    }
    if (nodes.size() > kMaxNodes) {
        *error = QStringLiteral("at most %1 nodes").arg(kMaxNodes);
        return std::nullopt;
    }
    QSet<QByteArray> macs;
    for (int i = 0; i < nodes.size(); ++i) {
        // Each node starts from a new copy of the defaults, so what one entry sets does not reach
        // the next.
        QJsonObject o = defaults;
        mergeJson(o, nodes.at(i).toObject());
        auto spec = readNode(o, i, error);
        if (!spec)
            return std::nullopt;
        // Compared after derivation, so this also catches a "serial" placed in the defaults that
        // two nodes of one model then share.
        if (macs.contains(spec->mac)) {
            *error = QStringLiteral("node %1: MAC address %2 is used twice").arg(i).arg(macText(spec->mac));
            return std::nullopt;
        }
        macs.insert(spec->mac);
        rig.nodes.push_back(std::move(*spec));
    }
    // Fixture UIDs must differ across the whole rig, so they can only be compared once every node
    // has been read.
    if (const QString e = duplicateUid(rig); !e.isEmpty()) {
        *error = e;
        return std::nullopt;
    }
    return rig;
}

// A parse error gets the path put in front of it; the message for a file that cannot be opened
// names it already.
std::optional<RigConfig> loadRigFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    auto rig = parseRig(f.readAll(), error);
    if (!rig)
        *error = path + QStringLiteral(": ") + *error;
    return rig;
}

// Reads a resource compiled into the program, so a failure means a broken build: debug builds stop
// at the assertion, release builds carry on with an empty rig.
RigConfig defaultRig() {
    QFile f(QStringLiteral(":/nodesim/rigs/default.json"));
    QString error;
    std::optional<RigConfig> rig;
    if (f.open(QIODevice::ReadOnly))
        rig = parseRig(f.readAll(), &error);
    Q_ASSERT_X(rig, "defaultRig", qPrintable(error));
    return rig ? *rig : RigConfig{};
}

// Writes a small rig file and parses it, so generated nodes get the same defaults and checks as
// those from a file. A count above kMaxNodes is cut, since parseRig would refuse it; zero or less
// gives an empty rig.
RigConfig generateRig(int count) {
    struct Kind {
        const char* model;
        const char* firmware;
    };
    // Every model, the older ones at the firmware they shipped with.
    static const Kind kKinds[] = {
        {"zEPH1", "1.4"},        {"zEPH4", "2.12"},          {"zEPH2 TX", "2.3"},
        {"zEPH2 RDM", "2.2"},    {"zEPH4 TX", "2.12"},       {"zEPH4 RDM", "2.8"},
        {"zEPH1 DIN", "2.12"},   {"zEPH4 DIN", "2.12"},      {"VoXIR", "2.5"},
        {"VoXIR", "3.8"},        {"zEPH4 PRO", "4.2"},       {"zEPH2 PRO", "3.6"},
        {"zEPH1 PRO", "4.0"},    {"zEPH4 PRO DIN", "4.2"},   {"VoXIR4 PRO", "4.1"},
        {"kappaBUS2 PRO", "4.1"}, {"zEPH4 PRO ISODIN", "3.9"},
    };
    QJsonArray nodes;
    for (int i = 0; i < std::min(count, kMaxNodes); ++i) {
        // The list repeats: index 17 is a zEPH1 at 1.4 again, but with serial 18 instead of 1.
        const Kind& k = kKinds[i % std::size(kKinds)];
        nodes.append(QJsonObject{{"model", QLatin1String(k.model)}, {"firmware", QLatin1String(k.firmware)}});
    }
    QString error;
    auto rig = parseRig(QJsonDocument(QJsonObject{{"nodes", nodes}}).toJson(), &error);
    Q_ASSERT_X(rig, "generateRig", qPrintable(error));
    return rig ? *rig : RigConfig{};
}

// The model name is worked out from the MAC address and OEM code. Records are written whole as
// hex, so readRecords restores them without needing "fields".
QByteArray rigToJson(const RigConfig& rig) {
    QJsonArray nodes;
    for (const NodeSpec& s : rig.nodes) {
        QJsonObject records;
        for (auto it = s.records.begin(); it != s.records.end(); ++it)
            records.insert(generationName(it.key()), QJsonObject{{"hex", hex(it.value())}});
        QJsonObject o{
            {"model", identifyModel(s.mac, s.oem)},
            {"serial", s.serial},
            {"ip", ipText(s.ip)},
            {"mask", ipText(s.mask)},
            {"gateway", ipText(s.gateway)},
            {"networkMode", s.networkMode},
            {"shortName", QString::fromUtf8(s.shortName)},
            {"longName", QString::fromUtf8(s.longName)},
        };
        mergeJson(o, identityToJson(s));
        mergeJson(o, faultsToJson(s.faults));
        const RecorderSetup& r = s.recorder;
        o.insert(QStringLiteral("recorder"),
                 QJsonObject{{"freeSpace", r.capacity - recordedBytes(r.shows)},
                             {"volume", QString::fromUtf8(r.volume)},
                             {"clockOffset", r.clockOffsetSeconds},
                             {"masterScript", QString::fromUtf8(r.masterScript)},
                             {"shows", showsToJson(r.shows)}});
        if (!s.nodeReport.isEmpty())
            o.insert(QStringLiteral("nodeReport"), QString::fromUtf8(s.nodeReport));
        if (!records.isEmpty())
            o.insert(QStringLiteral("records"), records);
        if (const QJsonObject fixtures = fixturesToJson(s.fixtures); !fixtures.isEmpty())
            o.insert(QStringLiteral("fixtures"), fixtures);
        nodes.append(o);
    }
    QJsonObject top{{"nodes", nodes}};
    // Left out when none is set, so a rig read back from this text has none either.
    if (rig.writeGuard)
        top.insert(QStringLiteral("writeGuard"), hex(*rig.writeGuard));
    return QJsonDocument(top).toJson();
}

}  // namespace zeph::nodesim
