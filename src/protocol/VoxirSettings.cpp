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

ZEPH_NUMBER_ACCESSORS(GetSyncMode, SetVoxirSyncMode, voxirFields, byteField(voxir::kSyncMode))
ZEPH_NUMBER_ACCESSORS(GetMappingMode, SetVoxirMappingMode, voxirFields,
                      byteField(voxir::kMappingMode))
ZEPH_NUMBER_ACCESSORS(GetMasterLevel, SetVoxirMasterLevel, voxirFields,
                      byteField(voxir::kMasterLevel))
ZEPH_NUMBER_ACCESSORS(GetAltMappingPriority, SetVoxirAltMappingPriority, voxirFields,
                      byteField(voxir::kAltMappingPriority))
ZEPH_NUMBER_ACCESSORS(GetAltMasterLevel, SetVoxirAltMasterLevel, voxirFields,
                      byteField(voxir::kAltMasterLevel))

ZEPH_INDEXED_NUMBER_ACCESSORS(GetFilterUniverse, SetVoxirUniverseFilter, voxirFields, perEntry,
                              wordField(voxir::kUniverse))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetPixelType, SetVoxirPixelType, voxirFields, perEntry,
                              byteField(voxir::kOutputType))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetPixelCount, SetVoxirPixelCount, voxirFields, perEntry,
                              wordField(voxir::kLengthPixels))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetPixelGroupSize, SetVoxirPixelGroupSize, voxirFields, perEntry,
                              byteField(voxir::kGroupSize))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetColorOrder, SetVoxirColorOrder, voxirFields, perEntry,
                              byteField(voxir::kColorOrder))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetStartUniverse, SetVoxirStartUniverse, voxirFields, perEntry,
                              wordField(voxir::kStartUniverse))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetStartChannel, SetVoxirStartChannel, voxirFields, perEntry,
                              wordField(voxir::kStartAddress))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetDirection, SetVoxirDirection, voxirFields, perEntry,
                              byteField(voxir::kReverse))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetZigZag, SetVoxirZigZag, voxirFields, perEntry,
                              byteField(voxir::kZigZag))
ZEPH_INDEXED_NUMBER_ACCESSORS(GetNullPixels, SetVoxirNullPixels, voxirFields, perEntry,
                              byteField(voxir::kNullPixels))

}  // namespace zeph::protocol
