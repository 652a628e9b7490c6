// Accessors of the pixel settings record (16 entries per table).

#include "SettingsAccessors.h"

namespace zeph::protocol {

RecordFields<const std::uint8_t> ArtNetNode::voxirFields() const {
    return {m_voxirSettings, m_voxirSettingsValid};
}
RecordFields<std::uint8_t> ArtNetNode::voxirFields() {
    return {m_voxirSettings, m_voxirSettingsValid};
}

ZEPH_HEADER_ACCESSORS(VoxirSettings, voxirFields)

// Neutral value 1, not 0, while the record is not valid.
int ArtNetNode::GetOutputRate() const {
    return voxirFields().number(byteField(voxir::kOutputRate), 1);
}
void ArtNetNode::SetVoxirUpdateRate(int value) {
    voxirFields().setNumber(byteField(voxir::kOutputRate), value);
}

// Controller-wide bytes and the 16-entry tables.
#define ZEPH_PIXEL_NUMBER(get, set, field) ZEPH_NUMBER_ACCESSORS(get, set, voxirFields, field)
#define ZEPH_PIXEL_ENTRY(get, set, first) \
    ZEPH_INDEXED_NUMBER_ACCESSORS(get, set, voxirFields, perEntry, first)
ZEPH_PIXEL_NUMBER(GetSyncMode, SetVoxirSyncMode, byteField(voxir::kSyncMode))
ZEPH_PIXEL_NUMBER(GetMappingMode, SetVoxirMappingMode, byteField(voxir::kMappingMode))
ZEPH_PIXEL_NUMBER(GetMasterLevel, SetVoxirMasterLevel, byteField(voxir::kMasterLevel))
ZEPH_PIXEL_NUMBER(GetAltMappingPriority, SetVoxirAltMappingPriority,
                  byteField(voxir::kAltMappingPriority))
ZEPH_PIXEL_NUMBER(GetAltMasterLevel, SetVoxirAltMasterLevel, byteField(voxir::kAltMasterLevel))
ZEPH_PIXEL_ENTRY(GetFilterUniverse, SetVoxirUniverseFilter, wordField(voxir::kUniverse))
ZEPH_PIXEL_ENTRY(GetPixelType, SetVoxirPixelType, byteField(voxir::kOutputType))
ZEPH_PIXEL_ENTRY(GetPixelCount, SetVoxirPixelCount, wordField(voxir::kLengthPixels))
ZEPH_PIXEL_ENTRY(GetPixelGroupSize, SetVoxirPixelGroupSize, byteField(voxir::kGroupSize))
ZEPH_PIXEL_ENTRY(GetColorOrder, SetVoxirColorOrder, byteField(voxir::kColorOrder))
ZEPH_PIXEL_ENTRY(GetStartUniverse, SetVoxirStartUniverse, wordField(voxir::kStartUniverse))
ZEPH_PIXEL_ENTRY(GetStartChannel, SetVoxirStartChannel, wordField(voxir::kStartAddress))
ZEPH_PIXEL_ENTRY(GetDirection, SetVoxirDirection, byteField(voxir::kReverse))
ZEPH_PIXEL_ENTRY(GetZigZag, SetVoxirZigZag, byteField(voxir::kZigZag))
ZEPH_PIXEL_ENTRY(GetNullPixels, SetVoxirNullPixels, byteField(voxir::kNullPixels))
#undef ZEPH_PIXEL_ENTRY
#undef ZEPH_PIXEL_NUMBER

}  // namespace zeph::protocol
