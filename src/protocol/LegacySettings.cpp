// Accessors of the legacy settings record (ports 1-4 in 10-byte blocks).

#include "ArtNetNode.h"
#include "SettingsFields.h"

namespace zeph::protocol {

namespace {

// Makes dmxPort() use the legacy offsets. The extended record has the same port fields elsewhere:
// port 1's update rate is at byte 56 here and at byte 76 there.
constexpr DmxRecord kLegacy = DmxRecord::Legacy;
// Taken from the layout because the mode byte's place depends on the record: 48 here, 50 in the
// extended one. The address fields below need no such choice, as their offsets are shared.
constexpr Field kNetworkMode = kLegacyLayout.networkMode;
constexpr int kNodeWide = 1;  // any port's view reads the node-wide threshold

}  // namespace

// Built anew on each call from the node's bytes and received flag, so it reflects their current
// state. The const overload hands out read-only bytes, which keeps getters from changing the
// record.
RecordFields<const std::uint8_t> ArtNetNode::settingsFields() const {
    return {m_settings, m_settingsValid};
}
RecordFields<std::uint8_t> ArtNetNode::settingsFields() { return {m_settings, m_settingsValid}; }

// ---- Header ------------------------------------------------------------------------

std::string ArtNetNode::GetSettingsMACAddress() const { return settingsFields().mac(); }
std::string ArtNetNode::GetSettingsIPAddress() const {
    return settingsFields().address(kIpAddressField);
}
// The address, mask and gateway are set one at a time, so while a caller moves a node to another
// subnet the record holds a mix of old and new values.
void ArtNetNode::SetSettingsIPAddress(std::string_view text) {
    settingsFields().setAddress(kIpAddressField, text);
}
std::string ArtNetNode::GetSettingsSubnetMask() const {
    return settingsFields().address(kSubnetMaskField);
}
void ArtNetNode::SetSettingsSubnetMask(std::string_view text) {
    settingsFields().setAddress(kSubnetMaskField, text);
}
std::string ArtNetNode::GetSettingsGateway() const {
    return settingsFields().address(kGatewayField);
}
void ArtNetNode::SetSettingsGateway(std::string_view text) {
    settingsFields().setAddress(kGatewayField, text);
}

// ---- Network mode --------------------------------------------------------------------

bool ArtNetNode::GetNetworkModeStatic() const {
    // The four mode tests compare one shared byte with different values, so at most one of them is
    // true.
    return settingsFields().equals(kNetworkMode, kStatic);
}
void ArtNetNode::SetNetworkModeStatic() { settingsFields().setNumber(kNetworkMode, kStatic); }
bool ArtNetNode::GetNetworkMode2Net() const { return settingsFields().equals(kNetworkMode, kNet2); }
void ArtNetNode::SetNetworkMode2Net() { settingsFields().setNumber(kNetworkMode, kNet2); }
bool ArtNetNode::GetNetworkMode10Net() const {
    return settingsFields().equals(kNetworkMode, kNet10);
}
void ArtNetNode::SetNetworkMode10Net() { settingsFields().setNumber(kNetworkMode, kNet10); }
bool ArtNetNode::GetNetworkModeDHCP() const { return settingsFields().equals(kNetworkMode, kDhcp); }
void ArtNetNode::SetNetworkModeDHCP() { settingsFields().setNumber(kNetworkMode, kDhcp); }
int ArtNetNode::GetNetworkModeValue() const { return settingsFields().number(kNetworkMode); }

// ---- Ports, through the port view -------------------------------------------------------

int ArtNetNode::GetArtNetBroadcastThreshold() const {
    // The view needs a port within 1-4 even for a node-wide byte; any other number would read 0
    // and make the setter below do nothing.
    return dmxPort(kLegacy, kNodeWide).broadcastThreshold();
}
void ArtNetNode::SetArtNetBroadcastThreshold(int value) {
    dmxPort(kLegacy, kNodeWide).setBroadcastThreshold(value);
}
// A port outside 1-4 or a record not yet received reads 0, which a caller cannot tell from a
// stored 0.
int ArtNetNode::GetUpdateRate(int port) const { return dmxPort(kLegacy, port).updateRate(); }
void ArtNetNode::SetUpdateRate(int port, int value) { dmxPort(kLegacy, port).setUpdateRate(value); }
// Merge mode, time-out and recall share the byte at block offset 1, which is byte 61 for port 2.
// Both merge tests are false for a port outside 1-4, so a false answer here does not imply LTP.
bool ArtNetNode::GetMergeModeHtp(int port) const { return dmxPort(kLegacy, port).mergeHtp(); }
void ArtNetNode::SetMergeModeHtp(int port) { dmxPort(kLegacy, port).setMergeHtp(); }
bool ArtNetNode::GetMergeModeLtp(int port) const { return dmxPort(kLegacy, port).mergeLtp(); }
void ArtNetNode::SetMergeModeLtp(int port) { dmxPort(kLegacy, port).setMergeLtp(); }
bool ArtNetNode::GetMergeModeTimeoutAll(int port) const {
    return dmxPort(kLegacy, port).timeoutAll();
}
void ArtNetNode::SetMergeModeTimeoutAll(int port, bool flag) {
    dmxPort(kLegacy, port).setTimeoutAll(flag);
}
bool ArtNetNode::GetRecallSnapshot(int port) const {
    return dmxPort(kLegacy, port).recallSnapshot();
}
void ArtNetNode::SetRecallSnapshot(int port, bool flag) {
    dmxPort(kLegacy, port).setRecallSnapshot(flag);
}
// The three port modes share the byte at block offset 0, byte 80 for port 4. All three tests can
// be false, as for an invalid port, so do not infer one mode from the other two.
bool ArtNetNode::GetPortModeArtNetIn(int port) const {
    return dmxPort(kLegacy, port).portModeArtNetIn();
}
void ArtNetNode::SetPortModeArtNetIn(int port) { dmxPort(kLegacy, port).setPortModeArtNetIn(); }
bool ArtNetNode::GetPortModeOut(int port) const { return dmxPort(kLegacy, port).portModeOut(); }
void ArtNetNode::SetPortModeOut(int port) { dmxPort(kLegacy, port).setPortModeOut(); }
bool ArtNetNode::GetPortModeSACNIn(int port) const {
    return dmxPort(kLegacy, port).portModeSACNIn();
}
void ArtNetNode::SetPortModeSACNIn(int port) { dmxPort(kLegacy, port).setPortModeSACNIn(); }
int ArtNetNode::GetRdmDiscoveryPeriod(int port) const {
    return dmxPort(kLegacy, port).rdmDiscoveryPeriod();
}
// The field takes two bytes, high byte first: a value of 300 is 0x01 0x2C, at bytes 54 and 55 for
// port 1.
void ArtNetNode::SetRdmDiscoveryPeriod(int port, int value) {
    dmxPort(kLegacy, port).setRdmDiscoveryPeriod(value);
}
int ArtNetNode::GetRdmPacketSpacing(int port) const {
    return dmxPort(kLegacy, port).rdmPacketSpacing();
}
void ArtNetNode::SetRdmPacketSpacing(int port, int value) {
    dmxPort(kLegacy, port).setRdmPacketSpacing(value);
}
int ArtNetNode::GetUniverse(int port) const { return dmxPort(kLegacy, port).universe(); }
// Port 4's universe fills bytes 88 and 89, the last two of the record. An invalid port is ignored
// without any report to the caller.
void ArtNetNode::SetUniverse(int port, int value) { dmxPort(kLegacy, port).setUniverse(value); }

}  // namespace zeph::protocol
