#include "FieldNames.h"

#include <algorithm>

#include "Framing.h"
#include "Records.h"

namespace zeph::protocol {

namespace {

// `count` fields of `width` bytes from `at`, `stride` bytes apart; `name`
// takes the element's number (from `first`) where it holds "%".
struct NamedField {
    std::size_t at;
    std::size_t width;
    const char* name;
    // The defaults describe a single field. An array row must give a stride as well as a count:
    // with stride 0 its elements would all land on the same bytes.
    int count = 1;
    std::size_t stride = 0;
    int first = 1;
};

// Only the first % is replaced. With `first` 1, index 1 of "port % mode" becomes "port 2 mode";
// with `first` 0 the same index is numbered 1.
std::string elementName(const NamedField& f, int index) {
    std::string name = f.name;
    const auto mark = name.find('%');
    if (mark != std::string::npos) name.replace(mark, 1, std::to_string(f.first + index));
    return name;
}

const std::vector<NamedField>& header() {
    static const std::vector<NamedField> fields{
        {settings::kMac, 6, "MAC address"},
        {settings::kIpAddress, 4, "IP address"},
        {settings::kSubnetMask, 4, "subnet mask"},
        {settings::kGateway, 4, "gateway"},
    };
    return fields;
}

// Port rows add the offset inside a block to the start of the first block and step by whole
// blocks: port 3's update rate is at 50 + 6 + 2 * 10 = 76.
std::vector<NamedField> legacyFields() {
    namespace l = legacy;
    std::vector<NamedField> fields = header();
    const std::size_t s = l::kPortStride;
    fields.insert(fields.end(), {
        {l::kNetworkMode, 1, "network mode"},
        {l::kBroadcastThreshold, 1, "broadcast threshold"},
        {l::kPortBlock + l::kOperationMode, 1, "port % mode", 4, s},
        {l::kPortBlock + l::kMergeMode, 1, "port % merge, recall and time-out", 4, s},
        {l::kPortBlock + l::kRdmPacketSpacing, 2, "port % RDM packet spacing", 4, s},
        {l::kPortBlock + l::kDiscoveryPeriod, 2, "port % discovery period", 4, s},
        {l::kPortBlock + l::kUpdateRate, 2, "port % update rate", 4, s},
        {l::kPortBlock + l::kDmxUniverse, 2, "port % universe", 4, s},
    });
    return fields;
}

// Each per-port field is an array of its own here, so the stride equals the width: port 3's
// universe is at 84 + 2 * 2 = 88. The filler from byte 150 has no row.
std::vector<NamedField> settingsNewFields() {
    namespace n = settingsnew;
    std::vector<NamedField> fields = header();
    fields.insert(fields.end(), {
        {n::kVersion, 2, "record version"},
        {n::kNetworkMode, 1, "network mode"},
        {n::kBroadcastThreshold, 1, "broadcast threshold"},
        {n::kOperationMode, 1, "port % mode", 4, 1},
        {n::kMergeMode, 1, "port % merge, full frame and fail-safe", 4, 1},
        {n::kRdmPacketSpacing, 2, "port % RDM packet spacing", 4, 2},
        {n::kDiscoveryPeriod, 2, "port % discovery period", 4, 2},
        {n::kUpdateRate, 2, "port % update rate", 4, 2},
        {n::kDmxUniverse, 2, "port % universe", 4, 2},
        {n::kSingleIp, 4, "port % unicast IP", 4, 4},
        {n::kRpOptions, 2, "recorder options"},
        {n::kTftpClientIp, 4, "TFTP client IP"},
        {n::kTriggerUniverse, 2, "record trigger universe"},
        {n::kTriggerChannel, 2, "record trigger channel"},
        {n::kPlaybackTriggerUniverse, 2, "playback trigger universe"},
        {n::kIgmpReportPeriod, 1, "IGMP report period"},
        {n::kMasterLevelChannel, 2, "master level channel"},
        {n::kPlaybackGroup, 1, "playback group"},
        {n::kRpOptions2, 2, "trigger and clock options"},
        {n::kChannelOffset, 2, "port % channel offset", 4, 2},
        {n::kNtpServerIp, 4, "NTP server"},
        {n::kNtpPollInterval, 1, "NTP poll interval"},
        {n::kTimeZoneOffset, 1, "time zone"},
        {n::kDstBeginMonth, 5, "daylight saving begin"},
        {n::kDstEndMonth, 5, "daylight saving end"},
    });
    return fields;
}

// Universe filters are numbered 1 to 16, entries 0 to 15. The spare bytes 54 to 61 have no row, so
// a difference there shows up as "byte 54" and so on.
std::vector<NamedField> voxirFields() {
    namespace v = voxir;
    std::vector<NamedField> fields = header();
    fields.insert(fields.end(), {
        {v::kSyncMode, 1, "sync mode"},
        {v::kOutputRate, 1, "output rate"},
        {v::kMappingMode, 1, "mapping mode"},
        {v::kMasterLevel, 1, "master level"},
        {v::kAltMappingPriority, 1, "alternate mapping priority"},
        {v::kAltMasterLevel, 1, "alternate master level"},
        {v::kUniverse, 2, "universe filter %", v::kEntries, 2},
        {v::kOutputType, 1, "entry % pixel type", v::kEntries, 1, 0},
        {v::kLengthPixels, 2, "entry % pixel count", v::kEntries, 2, 0},
        {v::kGroupSize, 1, "entry % group size", v::kEntries, 1, 0},
        {v::kColorOrder, 1, "entry % colour order", v::kEntries, 1, 0},
        {v::kStartUniverse, 2, "entry % start universe", v::kEntries, 2, 0},
        {v::kStartAddress, 2, "entry % start channel", v::kEntries, 2, 0},
        {v::kReverse, 1, "entry % direction", v::kEntries, 1, 0},
        {v::kZigZag, 1, "entry % zig-zag", v::kEntries, 1, 0},
        {v::kNullPixels, 1, "entry % null pixels", v::kEntries, 1, 0},
    });
    return fields;
}

// The table expanded into one entry per element.
std::vector<RecordField> expanded(const std::vector<NamedField>& table) {
    std::vector<RecordField> fields;
    for (const NamedField& f : table) {
        for (int i = 0; i < f.count; ++i) {
            fields.push_back({elementName(f, i), f.at + static_cast<std::size_t>(i) * f.stride,
                              f.width});
        }
    }
    return fields;
}

}  // namespace

// The first call builds all three lists, whichever kind it asks for; later calls return the same
// objects, so the reference may be kept.
const std::vector<RecordField>& recordFields(SettingsRecordKind kind) {
    static const std::vector<RecordField> legacy = expanded(legacyFields());
    static const std::vector<RecordField> extended = expanded(settingsNewFields());
    static const std::vector<RecordField> pixel = expanded(voxirFields());
    switch (kind) {
    case SettingsRecordKind::Legacy: return legacy;
    case SettingsRecordKind::SettingsNew: return extended;
    case SettingsRecordKind::Voxir: break;
    }
    return pixel;
}

std::string fieldValueText(std::span<const std::uint8_t> record, const RecordField& f) {
    if (f.at + f.width > record.size()) return {};
    switch (f.width) {
    case 1: return std::to_string(record[f.at]);
    case 2: return std::to_string(loadBe16(record, f.at));
    case 4: return loadIpv4Text(record, f.at);
    case 6: return formatMac(record, f.at);
    default: break;
    }
    std::string text;
    for (std::size_t k = 0; k < f.width; ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(record[f.at + k]);
    }
    return text;
}

std::vector<FieldDifference> fieldDifferences(SettingsRecordKind kind,
                                              std::span<const std::uint8_t> a,
                                              std::span<const std::uint8_t> b) {
    const std::size_t end = std::max(a.size(), b.size());
    const auto differs = [&](std::size_t at) {
        return at >= a.size() || at >= b.size() || a[at] != b[at];
    };
    std::vector<FieldDifference> found;
    std::vector<bool> named(end, false);
    for (const RecordField& f : recordFields(kind)) {
        bool any = false;
        for (std::size_t k = f.at; k < f.at + f.width && k < end; ++k) {
            named[k] = true;
            any = any || differs(k);
        }
        if (any) found.push_back({f.name, fieldValueText(a, f), fieldValueText(b, f)});
    }
    for (std::size_t at = settings::kMac; at < end; ++at) {
        if (named[at] || !differs(at)) continue;
        const RecordField byte{"byte " + std::to_string(at), at, 1};
        found.push_back({byte.name, fieldValueText(a, byte), fieldValueText(b, byte)});
    }
    return found;
}

std::vector<std::string> differingFields(SettingsRecordKind kind, std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b) {
    std::vector<std::string> names;
    for (FieldDifference& d : fieldDifferences(kind, a, b)) names.push_back(std::move(d.name));
    return names;
}

}  // namespace zeph::protocol
