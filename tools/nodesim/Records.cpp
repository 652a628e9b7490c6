/*
 * Describes the binary settings records of three generations as tables of named fields, and uses
 * those tables to convert between record bytes and JSON in both directions. forEachField() walks
 * the shared network fields and then the generation's own, while readValue() and writeValue()
 * handle one element at a given offset. Default records are built by setting bytes directly, so
 * their offsets must agree with the tables. The remaining functions map a generation to its name,
 * size and opcodes, and back from a name or request opcode.
 */
#include "Records.h"

#include "Wire.h"

#include <QJsonArray>

#include <span>

namespace zeph::nodesim {

using namespace wire;

namespace {

// Selects both the width and the JSON form of a value: numbers for U8 and Be16, text for the
// others.
enum class Kind { U8, Be16, Ip, Mac, Raw };

// Element i lies at at + i * stride, so a field with a count above 1 needs a stride, or its
// elements would overwrite each other. The name is the JSON key; renaming it makes
// fieldsFromJson() refuse the old one.
struct Field {
    const char* name;
    Kind kind;
    int at;
    int count = 1;   // array length
    int stride = 0;  // bytes between array elements
    int width = 0;   // Raw only
};

int widthOf(const Field& f) {
    switch (f.kind) {
    case Kind::U8: return 1;
    case Kind::Be16: return 2;
    case Kind::Ip: return 4;
    case Kind::Mac: return 6;
    case Kind::Raw: return f.width;
    }
    return 0;
}

// Header fields every record shares.
const Field kNetworkFields[] = {
    {"mac", Kind::Mac, rec::kMacAt},
    {"ipAddress", Kind::Ip, rec::kIpAt},
    {"subnetMask", Kind::Ip, rec::kMaskAt},
    {"gateway", Kind::Ip, rec::kGatewayAt},
};

// Each port has its own 10-byte block, so the arrays interleave: operationMode is at 50, 60, 70
// and 80, and mergeMode at 51, 61, 71 and 81.
const Field kLegacyFields[] = {
    {"networkMode", Kind::U8, 48},
    {"artNetBroadcastThreshold", Kind::U8, 49},
    {"operationMode", Kind::U8, 50, 4, 10},
    {"mergeMode", Kind::U8, 51, 4, 10},
    {"rdmPacketSpacing", Kind::Be16, 52, 4, 10},
    {"discoveryPeriod", Kind::Be16, 54, 4, 10},
    {"updateRate", Kind::Be16, 56, 4, 10},
    {"dmxUniverse", Kind::Be16, 58, 4, 10},
};

// Unlike the legacy layout, each array is contiguous and its stride equals the element width.
// Two-byte fields may start at odd offsets, as masterLevelChannel does at 121, so the layout
// cannot be assumed to be aligned.
const Field kExtendedFields[] = {
    {"version", Kind::Raw, 48, 1, 0, 2},
    {"networkMode", Kind::U8, 50},
    {"artNetBroadcastThreshold", Kind::U8, 51},
    {"operationMode", Kind::U8, 52, 4, 1},
    {"mergeMode", Kind::U8, 56, 4, 1},
    {"rdmPacketSpacing", Kind::Be16, 60, 4, 2},
    {"discoveryPeriod", Kind::Be16, 68, 4, 2},
    {"updateRate", Kind::Be16, 76, 4, 2},
    {"dmxUniverse", Kind::Be16, 84, 4, 2},
    {"singleIP", Kind::Ip, 92, 4, 4},
    {"rpOptions", Kind::Be16, 108},
    {"tftpClientIP", Kind::Ip, 110},
    {"triggerUniverse", Kind::Be16, 114},
    {"triggerChannel", Kind::Be16, 116},
    {"playbackTriggerUniverse", Kind::Be16, 118},
    {"igmpReportPeriod", Kind::U8, 120},
    {"masterLevelChannel", Kind::Be16, 121},
    {"playbackGroup", Kind::U8, 123},
    {"rpOptions2", Kind::Be16, 124},
    {"channelOffset", Kind::Be16, 126, 4, 2},
    {"ntpServerIPaddr", Kind::Ip, 134},
    {"ntpPollInterval", Kind::U8, 138},
    {"timeZoneOffset", Kind::U8, 139},
    {"dstBeginMonth", Kind::U8, 140},
    {"dstBeginDay", Kind::U8, 141},
    {"dstBeginWeekDay", Kind::U8, 142},
    {"dstBeginWeek", Kind::U8, 143},
    {"dstBeginHour", Kind::U8, 144},
    {"dstEndMonth", Kind::U8, 145},
    {"dstEndDay", Kind::U8, 146},
    {"dstEndWeekDay", Kind::U8, 147},
    {"dstEndWeek", Kind::U8, 148},
    {"dstEndHour", Kind::U8, 149},
    {"configFiller", Kind::Raw, 150, 1, 0, 26},
};

// The arrays hold 16 elements and follow each other without gaps: universe takes bytes 62 to 93
// and outputType starts at 94. A changed count or width would move everything behind it.
const Field kPixelFields[] = {
    {"syncMode", Kind::U8, 48},
    {"outputRate", Kind::U8, 49},
    {"mappingMode", Kind::U8, 50},
    {"masterLevel", Kind::U8, 51},
    {"alternateMappingPriority", Kind::U8, 52},
    {"alternateMappingMasterLevel", Kind::U8, 53},
    {"spare", Kind::Raw, 54, 1, 0, 8},
    {"universe", Kind::Be16, 62, 16, 2},
    {"outputType", Kind::U8, 94, 16, 1},
    {"lengthPixels", Kind::Be16, 110, 16, 2},
    {"groupSize", Kind::U8, 142, 16, 1},
    {"colorOrder", Kind::U8, 158, 16, 1},
    {"startUniverse", Kind::Be16, 174, 16, 2},
    {"startAddress", Kind::Be16, 206, 16, 2},
    {"reverse", Kind::U8, 238, 16, 1},
    {"zigZag", Kind::U8, 254, 16, 1},
    {"nullPixels", Kind::U8, 270, 16, 1},
};

// The spans refer to static tables, so pointers to their fields stay valid after the call.
std::span<const Field> bodyFieldsOf(Generation g) {
    switch (g) {
    case Generation::Legacy: return kLegacyFields;
    case Generation::Extended: return kExtendedFields;
    case Generation::Pixel: return kPixelFields;
    }
    return {};
}

template <typename Fn>
void forEachField(Generation g, Fn fn) {
    // A name must not appear in both the shared and the generation's own table, because
    // fieldsFromJson() would take the later match.
    for (const Field& f : kNetworkFields)
        fn(f);
    for (const Field& f : bodyFieldsOf(g))
        fn(f);
}

// The offset is passed separately because f.at is only that of the first element. The caller
// checks that the value lies within the record.
QJsonValue readValue(const Field& f, const QByteArray& r, int at) {
    switch (f.kind) {
    case Kind::U8: return u8(r, at);
    case Kind::Be16: return be16(r, at);
    case Kind::Ip: return ipText(ipv4(r, at));
    case Kind::Mac: return macText(r.mid(at, 6));
    case Kind::Raw: return hex(r.mid(at, f.width));
    }
    return {};
}

bool writeValue(const Field& f, QByteArray& r, int at, const QJsonValue& v) {
    switch (f.kind) {
    case Kind::U8:
    case Kind::Be16: {
        if (!v.isDouble())
            return false;
        // toInteger() returns -1 for a fraction such as 1.5, so the range check refuses it
        // together with negative numbers. 256 is refused for U8 but fits Be16.
        const qint64 n = v.toInteger(-1);
        const qint64 max = f.kind == Kind::U8 ? 0xFF : 0xFFFF;
        if (n < 0 || n > max)
            return false;
        if (f.kind == Kind::U8)
            setU8(r, at, static_cast<quint8>(n));
        else
            setBe16(r, at, static_cast<quint16>(n));
        return true;
    }
    case Kind::Ip: {
        const auto a = parseIp(v.toString());
        if (!a)
            return false;
        setIpv4(r, at, *a);
        return true;
    }
    case Kind::Mac: {
        const auto m = parseMac(v.toString());
        if (!m)
            return false;
        // The replacement must be as long as the bytes it replaces, or every later field would
        // shift.
        r.replace(at, 6, *m);
        return true;
    }
    case Kind::Raw: {
        const auto b = fromHex(v.toString(), f.width);
        if (!b)
            return false;
        r.replace(at, f.width, *b);
        return true;
    }
    }
    return false;
}

// Spreads the per-node universes so that nodes of one rig do not overlap.
quint16 universeBase(int serial, int perNode) {
    // Serial 3 with 4 universes gives (3 - 1) * 4 = 8, so the node uses 8 to 11. 0x7FF0 is a
    // multiple of both 4 and 16, so blocks stay aligned after the wrap and end at 0x7FEF at the
    // latest; from there on the bases repeat.
    return static_cast<quint16>(((serial - 1) * perNode) % 0x7FF0);
}

}  // namespace

// generationFromName() compares against these strings, so a changed name changes what is accepted
// as input too.
QString generationName(Generation g) {
    switch (g) {
    case Generation::Legacy: return QStringLiteral("legacy");
    case Generation::Extended: return QStringLiteral("extended");
    case Generation::Pixel: return QStringLiteral("pixel");
    }
    return {};
}

std::optional<Generation> generationFromName(const QString& name) {
    for (Generation g : kGenerations)
        if (generationName(g) == name)
            return g;
    return std::nullopt;
}

int recordSize(Generation g) {
    switch (g) {
    case Generation::Legacy: return rec::kLegacySize;
    case Generation::Extended: return rec::kExtendedSize;
    case Generation::Pixel: return rec::kPixelSize;
    }
    return 0;
}

quint16 requestOpCode(Generation g) {
    switch (g) {
    case Generation::Legacy: return kOpLegacyRequest;
    case Generation::Extended: return kOpExtendedRequest;
    case Generation::Pixel: return kOpPixelRequest;
    }
    return 0;
}

// Replies lie at a fixed distance from requests, so only the request opcodes need a table.
quint16 replyOpCode(Generation g) { return static_cast<quint16>(requestOpCode(g) + 0x0100); }

std::optional<Generation> generationOfRequestOpCode(quint16 opCode) {
    for (Generation g : kGenerations)
        if (requestOpCode(g) == opCode)
            return g;
    return std::nullopt;
}

// Pixel records have no network mode field, so callers must check for nullopt before using the
// offset.
std::optional<int> modeOffset(Generation g) {
    switch (g) {
    case Generation::Legacy: return rec::kLegacyModeAt;
    case Generation::Extended: return rec::kExtendedModeAt;
    case Generation::Pixel: return std::nullopt;
    }
    return std::nullopt;
}

QByteArray defaultRecord(Generation g, const QByteArray& mac, int serial) {
    // Bytes not set below stay zero, among them the IP address, mask, gateway and network mode.
    QByteArray r(recordSize(g), '\0');
    stampReply(g, r, mac);
    switch (g) {
    case Generation::Legacy: {
        setU8(r, 49, 10);  // broadcast threshold
        const quint16 base = universeBase(serial, 4);
        for (int p = 0; p < 4; ++p) {
            // Offsets from here on are relative to the port's block and follow the order of
            // kLegacyFields.
            const int at = rec::kLegacyPortAt + rec::kLegacyPortStride * p;
            setU8(r, at, 1);           // DMX output
            setU8(r, at + 1, 0);       // HTP
            setBe16(r, at + 2, 1);     // RDM packet spacing
            setBe16(r, at + 4, 0);     // RDM discovery period
            setBe16(r, at + 6, 40);    // update rate
            setBe16(r, at + 8, static_cast<quint16>(base + p));
        }
        break;
    }
    case Generation::Extended: {
        setU8(r, 48, 0x02);  // version
        setU8(r, 49, 0x51);
        setU8(r, 51, 10);
        const quint16 base = universeBase(serial, 4);
        // The merge modes from 56 and discovery periods from 68 are not set here and keep their
        // zeros.
        for (int p = 0; p < 4; ++p) {
            setU8(r, 52 + p, 1);
            setBe16(r, 60 + 2 * p, 1);
            setBe16(r, 76 + 2 * p, 40);
            setBe16(r, rec::kExtendedUniverseAt + 2 * p, static_cast<quint16>(base + p));
        }
        setBe16(r, 108, 0x0003);  // playback and record enabled
        setBe16(r, 116, 1);       // trigger channel
        setBe16(r, 121, 1);       // master level channel
        // The values fill 140 to 149 in table order: dstBeginMonth to dstBeginHour, then
        // dstEndMonth to dstEndHour.
        const quint8 dst[10] = {2, 1, 0, 2, 2, 10, 1, 0, 1, 2};
        for (int i = 0; i < 10; ++i)
            setU8(r, 140 + i, dst[i]);
        break;
    }
    case Generation::Pixel: {
        setU8(r, 49, 40);   // output rate
        setU8(r, 50, 2);    // mapping mode
        setU8(r, 51, 255);  // master level
        setU8(r, 52, 100);  // alternate mapping priority
        setU8(r, 53, 255);  // alternate mapping master level
        // Serial 2 has base 16, so its outputs get universes 16 to 31, written to both universe
        // and startUniverse.
        const quint16 base = universeBase(serial, 16);
        for (int e = 0; e < 16; ++e) {
            setBe16(r, 62 + 2 * e, static_cast<quint16>(base + e));
            setU8(r, 94 + e, 0x43);
            setBe16(r, 110 + 2 * e, 170);
            setU8(r, 142 + e, 1);
            setU8(r, 158 + e, 2);
            setBe16(r, rec::kPixelStartUniverseAt + 2 * e, static_cast<quint16>(base + e));
            setBe16(r, 206 + 2 * e, 1);
        }
        break;
    }
    }
    return r;
}

// Turns a record into a reply without touching its configuration fields. The command bytes and
// guard are cleared, so values left from a request are not sent back. The mac must have 6 bytes to
// keep the layout.
void stampReply(Generation g, QByteArray& r, const QByteArray& mac) {
    stampHeader(r, replyOpCode(g));
    setU8(r, rec::kCommandAt, 0);
    setU8(r, rec::kCommandAt + 1, 0);
    r.replace(rec::kGuardAt, rec::kGuardSize, QByteArray(rec::kGuardSize, '\0'));
    r.replace(rec::kMacAt, 6, mac);
}

QJsonObject fieldsToJson(Generation g, const QByteArray& r, int length) {
    QJsonObject out;
    forEachField(g, [&](const Field& f) {
        QJsonArray values;
        for (int i = 0; i < f.count; ++i) {
            const int at = f.at + i * f.stride;
            // Elements that do not fit wholly into the first length bytes are left out. A legacy
            // record cut at 60 bytes yields one dmxUniverse value, since 58 + 2 fits and 68 + 2
            // does not. The record must hold at least length bytes.
            if (at + widthOf(f) <= length)
                values.append(readValue(f, r, at));
        }
        // The declared count decides the form, so an array cut to one value is still an array.
        if (!values.isEmpty())
            out.insert(QLatin1String(f.name), f.count == 1 ? values.first() : QJsonValue(values));
    });
    return out;
}

// Returns an empty string on success, or a message at the first problem. Entries handled before it
// are already written, so a caller that needs all or nothing must pass a copy. The record must
// have its full size, as offsets are not checked here.
QString fieldsFromJson(Generation g, QByteArray& r, const QJsonObject& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const Field* f = nullptr;
        // The candidate must be taken by reference: f then points into the static table, not at a
        // copy that is gone after the call.
        forEachField(g, [&](const Field& candidate) {
            if (it.key() == QLatin1String(candidate.name))
                f = &candidate;
        });
        if (!f)
            return QStringLiteral("%1 record has no field \"%2\"").arg(generationName(g), it.key());
        // An array sets its first elements; a single value sets every element.
        const QJsonArray list = it.value().isArray() ? it.value().toArray() : QJsonArray();
        if (it.value().isArray() && (f->count == 1 || list.size() > f->count))
            return QStringLiteral("field \"%1\" takes at most %2 values").arg(it.key()).arg(f->count);
        // For pixel records, "universe": [5, 6] writes offsets 62 and 64 and keeps the other 14
        // values, while a plain 5 writes all 16. An empty array changes nothing.
        const int n = it.value().isArray() ? int(list.size()) : f->count;
        for (int i = 0; i < n; ++i) {
            const QJsonValue v = it.value().isArray() ? list.at(i) : it.value();
            if (!writeValue(*f, r, f->at + i * f->stride, v))
                return QStringLiteral("bad value for field \"%1\"").arg(it.key());
        }
    }
    return {};
}

}  // namespace zeph::nodesim
