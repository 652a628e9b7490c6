// Default record contents. Header bytes and fields not named here keep what
// they held (the extended record is cleared first).

#include "SettingsDefaults.h"

#include <algorithm>

#include "SettingsFields.h"

namespace zeph::protocol {

namespace {

using Writer = RecordFields<std::uint8_t>;

// Goes into a two-byte field for each DMX port but into a single byte of the pixel record, so it
// has to stay within 255 to fit both.
constexpr int kDefaultUpdateRate = 40;  // Hz

// The node-wide network fields and ports 1-4 of a DMX record: static
// addressing, DMX output, HTP, port p on port address p - 1.
void giveDmxDefaults(const Writer& record, const DmxLayout& layout) {
    record.setNumber(layout.networkMode, kStatic);
    record.setNumber(layout.threshold, 0);
    for (int port = 1; port <= kPorts; ++port) {
        record.setNumber(layout.port(port, layout.operationMode), kDmxOut);
        // Clears the whole merge byte, not just the LTP bit: timeout and snapshot recall go off,
        // and in the extended record full frame goes off and fail-safe becomes hold (0x00).
        record.setNumber(layout.port(port, layout.mergeMode), 0);
        record.setNumber(layout.port(port, layout.rdmPacketSpacing), 1);
        record.setNumber(layout.port(port, layout.discoveryPeriod), 0);
        record.setNumber(layout.port(port, layout.updateRate), kDefaultUpdateRate);
        record.setNumber(layout.port(port, layout.dmxUniverse), port - 1);
    }
}

}  // namespace

void giveLegacyDefaults(LegacySettingsRecord& record, const PollReplyRecord& node) {
    copyPollReplyMac(node, record);
    // Passing true opens the view whatever the record's validity flag says; with false, these
    // writes would do nothing.
    giveDmxDefaults(Writer(record, true), kLegacyLayout);
}

void giveSettingsNewDefaults(SettingsNewRecord& record, const PollReplyRecord& node) {
    namespace sn = settingsnew;
    // Must come before the MAC copy and the other writes, which it would otherwise erase.
    record.fill(0);
    copyPollReplyMac(node, record);
    // The const applies to the view, not to the bytes it points to, so setNumber still writes.
    const Writer fields(record, true);
    giveDmxDefaults(fields, kSettingsNewLayout);
    // Every other field, the week days of the daylight-saving rule included, stays 0.
    const struct {
        Field field;
        int value;
    } nonZero[] = {
        {wordField(sn::kVersion), 0x0251},
        {wordField(sn::kTriggerChannel), 1},
        {wordField(sn::kMasterLevelChannel), 1},
        // Daylight-saving rule: begin, then end.
        {byteField(sn::kDstBeginMonth), 2},
        {byteField(sn::kDstBeginDay), 1},
        {byteField(sn::kDstBeginWeek), 2},
        {byteField(sn::kDstBeginHour), 2},
        {byteField(sn::kDstEndMonth), 10},
        {byteField(sn::kDstEndDay), 1},
        {byteField(sn::kDstEndWeek), 1},
        {byteField(sn::kDstEndHour), 2},
    };
    // A row's width decides how its value is stored: the version word 0x0251 becomes the bytes
    // 0x02, 0x51.
    for (const auto& [field, value] : nonZero) fields.setNumber(field, value);
}

void giveVoxirDefaults(VoxirSettingsRecord& record, const PollReplyRecord& node) {
    copyPollReplyMac(node, record);
    const Writer fields(record, true);
    // This record is not cleared first, so zeros have to be written explicitly here and in the
    // loop.
    fields.setNumber(byteField(voxir::kSyncMode), 0);
    fields.setNumber(byteField(voxir::kOutputRate), kDefaultUpdateRate);
    fields.setNumber(byteField(voxir::kMappingMode), 2);
    // Entry e gets e as both universe and start universe, so entry 5 holds 5 in each.
    for (int e = 0; e < voxir::kEntries; ++e) {
        fields.setNumber(perEntry(e, wordField(voxir::kUniverse)), e);
        fields.setNumber(perEntry(e, byteField(voxir::kOutputType)), 0x43);
        fields.setNumber(perEntry(e, wordField(voxir::kLengthPixels)), 170);
        fields.setNumber(perEntry(e, byteField(voxir::kGroupSize)), 1);
        fields.setNumber(perEntry(e, byteField(voxir::kColorOrder)), 2);
        fields.setNumber(perEntry(e, wordField(voxir::kStartUniverse)), e);
        fields.setNumber(perEntry(e, wordField(voxir::kStartAddress)), 1);
        fields.setNumber(perEntry(e, byteField(voxir::kReverse)), 0);
        fields.setNumber(perEntry(e, byteField(voxir::kZigZag)), 0);
        fields.setNumber(perEntry(e, byteField(voxir::kNullPixels)), 0);
    }
}

}  // namespace zeph::protocol
