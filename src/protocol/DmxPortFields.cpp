// The per-port fields of the legacy and the extended record through their
// layout tables, and ArtNetNode's views of them.

#include "DmxPortFields.h"

#include "ArtNetNode.h"
#include "SettingsFields.h"

namespace zeph::protocol {

namespace {

// Any value other than Legacy selects the extended layout. Views keep the address of the returned
// table, so it must outlive them.
const DmxLayout& layoutOf(DmxRecord generation) {
    return generation == DmxRecord::Legacy ? kLegacyLayout : kSettingsNewLayout;
}

// The bytes a view works on: none for a record not received or a port
// outside 1-4, which makes every read neutral and every write a no-op.
template <class Byte>
std::span<Byte> viewed(std::span<Byte> record, bool received, int port) {
    // Ports 0 and 5 both give an empty span. The view still stores the port number as passed, so
    // this empty span is the only thing that keeps an out-of-range port from reaching the record.
    return received && port >= 1 && port <= kPorts ? record : std::span<Byte>{};
}

}  // namespace

// ---- Read-only view -----------------------------------------------------------------

ConstDmxPortFields::ConstDmxPortFields(std::span<const std::uint8_t> record, bool received,
                                       DmxRecord generation, int port)
    : m_bytes(viewed(record, received, port)), m_layout(&layoutOf(generation)), m_port(port) {}

// The member pointer picks a field from whichever layout the view holds, and port() turns it into
// this port's field. That lets one accessor serve both record generations.
Field ConstDmxPortFields::portField(Field DmxLayout::*first) const {
    return m_layout->port(m_port, m_layout->*first);
}

RecordFields<const std::uint8_t> ConstDmxPortFields::fields() const { return {m_bytes, true}; }

int ConstDmxPortFields::updateRate() const {
    return fields().number(portField(&DmxLayout::updateRate));
}
// The threshold skips portField(), so one value serves the whole record and every valid port's
// view reads the same one.
int ConstDmxPortFields::broadcastThreshold() const { return fields().number(m_layout->threshold); }
bool ConstDmxPortFields::mergeHtp() const {
    return fields().is(portField(&DmxLayout::mergeMode), merge::kLtp, 0);
}
// HTP and LTP are the two states of the kLtp bit, in the same field that carries the timeout and
// snapshot flags.
bool ConstDmxPortFields::mergeLtp() const {
    return fields().has(portField(&DmxLayout::mergeMode), merge::kLtp);
}
bool ConstDmxPortFields::timeoutAll() const {
    return fields().has(portField(&DmxLayout::mergeMode), merge::kTimeoutAll);
}
bool ConstDmxPortFields::recallSnapshot() const {
    return fields().has(portField(&DmxLayout::mergeMode), merge::kRecallSnapshot);
}
// The three mode tests compare the whole field, so a stored value that matches none of them makes
// all three false.
bool ConstDmxPortFields::portModeArtNetIn() const {
    return fields().equals(portField(&DmxLayout::operationMode), kArtNetIn);
}
bool ConstDmxPortFields::portModeOut() const {
    return fields().equals(portField(&DmxLayout::operationMode), kDmxOut);
}
bool ConstDmxPortFields::portModeSACNIn() const {
    return fields().equals(portField(&DmxLayout::operationMode), kSacnIn);
}
int ConstDmxPortFields::rdmDiscoveryPeriod() const {
    return fields().number(portField(&DmxLayout::discoveryPeriod));
}
int ConstDmxPortFields::rdmPacketSpacing() const {
    return fields().number(portField(&DmxLayout::rdmPacketSpacing));
}
int ConstDmxPortFields::universe() const {
    return fields().number(portField(&DmxLayout::dmxUniverse));
}

// ---- Writable view ---------------------------------------------------------------------

DmxPortFields::DmxPortFields(std::span<std::uint8_t> record, bool received, DmxRecord generation,
                             int port)
    : ConstDmxPortFields(record, received, generation, port),
      m_bytes(viewed(record, received, port)) {}

// Uses this class's own mutable m_bytes, which hides the base's const span. Both cover the same
// bytes, so the inherited getters see a write at once.
RecordFields<std::uint8_t> DmxPortFields::writable() const { return {m_bytes, true}; }

void DmxPortFields::setUpdateRate(int value) {
    writable().setNumber(portField(&DmxLayout::updateRate), value);
}
// Changes the threshold for all ports of the record, whichever port this view was made for.
void DmxPortFields::setBroadcastThreshold(int value) {
    writable().setNumber(layout().threshold, value);
}
void DmxPortFields::setMergeHtp() {
    writable().assign(portField(&DmxLayout::mergeMode), merge::kLtp, 0);
}
void DmxPortFields::setMergeLtp() {
    writable().setBit(portField(&DmxLayout::mergeMode), merge::kLtp, true);
}
void DmxPortFields::setTimeoutAll(bool on) {
    writable().setBit(portField(&DmxLayout::mergeMode), merge::kTimeoutAll, on);
}
void DmxPortFields::setRecallSnapshot(bool on) {
    writable().setBit(portField(&DmxLayout::mergeMode), merge::kRecallSnapshot, on);
}
// The mode setters store a whole number in one field, so the last one called replaces the earlier
// choice.
void DmxPortFields::setPortModeArtNetIn() {
    writable().setNumber(portField(&DmxLayout::operationMode), kArtNetIn);
}
void DmxPortFields::setPortModeOut() {
    writable().setNumber(portField(&DmxLayout::operationMode), kDmxOut);
}
void DmxPortFields::setPortModeSACNIn() {
    writable().setNumber(portField(&DmxLayout::operationMode), kSacnIn);
}
void DmxPortFields::setRdmDiscoveryPeriod(int value) {
    writable().setNumber(portField(&DmxLayout::discoveryPeriod), value);
}
void DmxPortFields::setRdmPacketSpacing(int value) {
    writable().setNumber(portField(&DmxLayout::rdmPacketSpacing), value);
}
// For some older models, MakeSettingsPacket later clears the high byte of legacy universes in the
// stored record itself: 0x0123 (291) set here is then sent, and read back, as 0x0023 (35).
void DmxPortFields::setUniverse(int value) {
    writable().setNumber(portField(&DmxLayout::dmxUniverse), value);
}

// ---- ArtNetNode ------------------------------------------------------------------------

DmxPortFields ArtNetNode::dmxPort(DmxRecord record, int port) {
    // The view works directly on the node's record, so its writes go into the next settings packet
    // and it must not outlive the node. The valid flag is read only now: a view taken before the
    // record is valid stays empty, and a new one is needed afterwards.
    if (record == DmxRecord::Legacy) return {m_settings, m_settingsValid, record, port};
    return {m_settingsNew, m_settingsNewValid, DmxRecord::SettingsNew, port};
}

// In a const node the records are const too, so this overload can give only the read-only view,
// with the same choice of record and the same validity check.
ConstDmxPortFields ArtNetNode::dmxPort(DmxRecord record, int port) const {
    if (record == DmxRecord::Legacy) return {m_settings, m_settingsValid, record, port};
    return {m_settingsNew, m_settingsNewValid, DmxRecord::SettingsNew, port};
}

}  // namespace zeph::protocol
