// Accessors of the pixel settings record (16 entries per table).

#include "ArtNetNode.h"
#include "SettingsFields.h"

namespace zeph::protocol {

namespace {

// Controller-wide bytes.
constexpr Field kSyncMode = byteField(voxir::kSyncMode);
// GetOutputRate() and SetVoxirUpdateRate() both go through this constant, so their two names stand
// for one stored byte.
constexpr Field kOutputRate = byteField(voxir::kOutputRate);
constexpr Field kMappingMode = byteField(voxir::kMappingMode);
constexpr Field kMasterLevel = byteField(voxir::kMasterLevel);
constexpr Field kAltMappingPriority = byteField(voxir::kAltMappingPriority);
constexpr Field kAltMasterLevel = byteField(voxir::kAltMasterLevel);

// The first field of each 16-entry table.
constexpr Field kUniverse = wordField(voxir::kUniverse);
// perEntry() derives the field of a given entry from the constants in this group, so the byte or
// word width chosen here holds for the whole table, for getter and setter alike.
constexpr Field kOutputType = byteField(voxir::kOutputType);
constexpr Field kLengthPixels = wordField(voxir::kLengthPixels);
constexpr Field kGroupSize = byteField(voxir::kGroupSize);
constexpr Field kColorOrder = byteField(voxir::kColorOrder);
// A table of its own beside kUniverse: this one backs GetStartUniverse(), the other
// GetFilterUniverse().
constexpr Field kStartUniverse = wordField(voxir::kStartUniverse);
constexpr Field kStartAddress = wordField(voxir::kStartAddress);
constexpr Field kReverse = byteField(voxir::kReverse);
constexpr Field kZigZag = byteField(voxir::kZigZag);
constexpr Field kNullPixels = byteField(voxir::kNullPixels);

}  // namespace

// The getters are const methods, so overload resolution hands them this view. Its bytes are const,
// and the record cannot be changed through it.
RecordFields<const std::uint8_t> ArtNetNode::voxirFields() const {
    return {m_voxirSettings, m_voxirSettingsValid};
}
// The setters get this overload. The view is a temporary built for one call, so an edit has to
// land in m_voxirSettings itself; nothing here sends the changed record to a node.
RecordFields<std::uint8_t> ArtNetNode::voxirFields() {
    return {m_voxirSettings, m_voxirSettingsValid};
}

// ---- Header ------------------------------------------------------------------------

std::string ArtNetNode::GetVoxirSettingsMACAddress() const { return voxirFields().mac(); }
// The address fields come from the included headers, while the number fields are declared above.
// In this group the MAC address alone has a getter but no setter.
std::string ArtNetNode::GetVoxirSettingsIPAddress() const {
    return voxirFields().address(kIpAddressField);
}
void ArtNetNode::SetVoxirSettingsIPAddress(std::string_view text) {
    voxirFields().setAddress(kIpAddressField, text);
}
std::string ArtNetNode::GetVoxirSettingsSubnetMask() const {
    return voxirFields().address(kSubnetMaskField);
}
void ArtNetNode::SetVoxirSettingsSubnetMask(std::string_view text) {
    voxirFields().setAddress(kSubnetMaskField, text);
}
std::string ArtNetNode::GetVoxirSettingsGateway() const {
    return voxirFields().address(kGatewayField);
}
void ArtNetNode::SetVoxirSettingsGateway(std::string_view text) {
    voxirFields().setAddress(kGatewayField, text);
}

// ---- Controller-wide bytes -------------------------------------------------------------

int ArtNetNode::GetSyncMode() const { return voxirFields().number(kSyncMode); }
// The setters return nothing, so a caller that needs to know what was stored has to read it back
// with the matching getter.
void ArtNetNode::SetVoxirSyncMode(int value) { voxirFields().setNumber(kSyncMode, value); }
// Neutral value 1, not 0, while the record is not valid.
int ArtNetNode::GetOutputRate() const { return voxirFields().number(kOutputRate, 1); }
// Writes the byte that GetOutputRate() reads. While the record is not valid, that getter's
// fallback of 1 hides what the byte holds.
void ArtNetNode::SetVoxirUpdateRate(int value) { voxirFields().setNumber(kOutputRate, value); }
// Without a second argument number() falls back to 0, so a 0 from here can be a stored value or a
// record that is not valid.
int ArtNetNode::GetMappingMode() const { return voxirFields().number(kMappingMode); }
void ArtNetNode::SetVoxirMappingMode(int value) { voxirFields().setNumber(kMappingMode, value); }
int ArtNetNode::GetMasterLevel() const { return voxirFields().number(kMasterLevel); }
void ArtNetNode::SetVoxirMasterLevel(int value) { voxirFields().setNumber(kMasterLevel, value); }
int ArtNetNode::GetAltMappingPriority() const { return voxirFields().number(kAltMappingPriority); }
void ArtNetNode::SetVoxirAltMappingPriority(int value) {
    voxirFields().setNumber(kAltMappingPriority, value);
}
int ArtNetNode::GetAltMasterLevel() const { return voxirFields().number(kAltMasterLevel); }
void ArtNetNode::SetVoxirAltMasterLevel(int value) {
    voxirFields().setNumber(kAltMasterLevel, value);
}

// ---- The 16-entry tables -----------------------------------------------------------------

int ArtNetNode::GetFilterUniverse(int entry) const {
    // A table has 16 entries, so callers must keep entry within them.
    return voxirFields().number(perEntry(entry, kUniverse));
}
// Writes the same table that GetFilterUniverse() reads; the start universe is a separate value.
void ArtNetNode::SetVoxirUniverseFilter(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kUniverse), value);
}
int ArtNetNode::GetPixelType(int entry) const {
    return voxirFields().number(perEntry(entry, kOutputType));
}
void ArtNetNode::SetVoxirPixelType(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kOutputType), value);
}
// The length is a word field, so a count such as 300, too large for one byte, still fits.
int ArtNetNode::GetPixelCount(int entry) const {
    return voxirFields().number(perEntry(entry, kLengthPixels));
}
void ArtNetNode::SetVoxirPixelCount(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kLengthPixels), value);
}
int ArtNetNode::GetPixelGroupSize(int entry) const {
    return voxirFields().number(perEntry(entry, kGroupSize));
}
void ArtNetNode::SetVoxirPixelGroupSize(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kGroupSize), value);
}
int ArtNetNode::GetColorOrder(int entry) const {
    return voxirFields().number(perEntry(entry, kColorOrder));
}
void ArtNetNode::SetVoxirColorOrder(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kColorOrder), value);
}
int ArtNetNode::GetStartUniverse(int entry) const {
    return voxirFields().number(perEntry(entry, kStartUniverse));
}
void ArtNetNode::SetVoxirStartUniverse(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kStartUniverse), value);
}
// Returns kStartAddress as stored: no conversion between counting channels from 0 and from 1
// happens here or in the setter.
int ArtNetNode::GetStartChannel(int entry) const {
    return voxirFields().number(perEntry(entry, kStartAddress));
}
void ArtNetNode::SetVoxirStartChannel(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kStartAddress), value);
}
// Gives the number held in the kReverse byte, not a bool; any meaning attached to values other
// than 0 is up to the caller.
int ArtNetNode::GetDirection(int entry) const {
    return voxirFields().number(perEntry(entry, kReverse));
}
void ArtNetNode::SetVoxirDirection(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kReverse), value);
}
int ArtNetNode::GetZigZag(int entry) const {
    return voxirFields().number(perEntry(entry, kZigZag));
}
// Changes one entry per call, so filling the whole table takes 16 calls.
void ArtNetNode::SetVoxirZigZag(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kZigZag), value);
}
// Kept in a byte, so a stored value is at most 255, unlike the word-wide pixel count.
int ArtNetNode::GetNullPixels(int entry) const {
    return voxirFields().number(perEntry(entry, kNullPixels));
}
void ArtNetNode::SetVoxirNullPixels(int entry, int value) {
    voxirFields().setNumber(perEntry(entry, kNullPixels), value);
}

}  // namespace zeph::protocol
