/*
 * Expands table rows into out-of-class definitions of ArtNetNode members. A row belongs inside
 * zeph::protocol, where names such as kStatic and merge::kLtp resolve, and in one source file,
 * since a second expansion would define the same members again. A generated getter is const and so
 * picks the const overload of the view function, whose bytes are read-only; a setter picks the
 * writable one. The view is built anew in each call, so it follows the record's current validity.
 * The two larger macros at the end reuse the small ones and paste the record's name into the
 * member names.
 */
#pragma once
// Tables of settings accessors (internal to the protocol layer). Each row
// defines one getter/setter pair of ArtNetNode from the record view it goes
// through (settingsFields, settingsNewFields, voxirFields) and the field;
// the indexed rows take `locate(index, first)` (legacyPort, perPort,
// perEntry) to find the element of a port or an entry.

#include "ArtNetNode.h"
#include "SettingsFields.h"

// A number of the field's width (8 or 16 bits).
#define ZEPH_NUMBER_ACCESSORS(get, set, view, field)             \
    int ArtNetNode::get() const { return view().number(field); } \
    void ArtNetNode::set(int value) { view().setNumber(field, value); }

// Dotted-decimal text.
#define ZEPH_ADDRESS_ACCESSORS(get, set, view, field)                     \
    std::string ArtNetNode::get() const { return view().address(field); } \
    void ArtNetNode::set(std::string_view text) { view().setAddress(field, text); }

// One bit, set for a true flag and cleared for false.
#define ZEPH_BIT_ACCESSORS(get, set, view, field, bit)              \
    bool ArtNetNode::get() const { return view().has(field, bit); } \
    void ArtNetNode::set(bool flag) { view().setBit(field, bit, flag); }

// One value of a field: the getter answers whether the field holds it, the
// setter stores it.
#define ZEPH_CHOICE_ACCESSORS(get, set, view, field, value)              \
    bool ArtNetNode::get() const { return view().equals(field, value); } \
    void ArtNetNode::set() { view().setNumber(field, value); }

// `locate` runs on each call and turns the index into a field. For port 3 of a word field, perPort
// adds 2 * 2 = 4 bytes to `first`, while legacyPort adds 2 * 10 = 20. An index out of range gives
// a field of width 0, so the getter answers 0 and the setter writes nothing. The setter keeps just
// the bits that fit: 300 (0x012C) in a byte field is stored as 0x2C and read back as 44. `locate`
// may also be a function pointer, as layout.port is in the DMX table below.
#define ZEPH_INDEXED_NUMBER_ACCESSORS(get, set, view, locate, first)                     \
    int ArtNetNode::get(int index) const { return view().number(locate(index, first)); } \
    void ArtNetNode::set(int index, int value) { view().setNumber(locate(index, first), value); }

// `first` has to be a four-byte address field, because perPort and perEntry use its width as the
// stride: port 2 lies 4 bytes after port 1, and entry 5 lies 20 bytes after entry 0. The getter
// answers an empty string for an index out of range, just as for a record that is not valid. The
// setter reports nothing back: a bad index and text that does not parse both leave the record as
// it was, so a caller who needs to know must read the value again.
#define ZEPH_INDEXED_ADDRESS_ACCESSORS(get, set, view, locate, first)                             \
    std::string ArtNetNode::get(int index) const { return view().address(locate(index, first)); } \
    void ArtNetNode::set(int index, std::string_view text) {                                      \
        view().setAddress(locate(index, first), text);                                            \
    }

// The setter reads the field, replaces the bits in `bit` and stores the result, so neighbouring
// flags survive. With a merge byte of 0x05, setting merge::kTimeoutAll (0x02) for a port gives
// 0x07, and clearing it gives 0x05 again. If `bit` names several bits, the getter is true only
// when they are all set. A false answer can also mean an index out of range or a record that is
// not valid. In a byte field `bit` must lie within 0xFF, as higher bits are never read there and
// are cut off when stored.
#define ZEPH_INDEXED_BIT_ACCESSORS(get, set, view, locate, first, bit)                      \
    bool ArtNetNode::get(int index) const { return view().has(locate(index, first), bit); } \
    void ArtNetNode::set(int index, bool flag) { view().setBit(locate(index, first), bit, flag); }

// One value of the bits under `mask` of an indexed field.
#define ZEPH_INDEXED_CHOICE_ACCESSORS(get, set, view, locate, first, mask, value)                  \
    bool ArtNetNode::get(int index) const { return view().is(locate(index, first), mask, value); } \
    void ArtNetNode::set(int index) { view().assign(locate(index, first), mask, value); }

// The common header of a record whose accessors are named Get<record>MACAddress,
// Get<record>IPAddress and so on.
#define ZEPH_HEADER_ACCESSORS(record, view)                                                       \
    std::string ArtNetNode::Get##record##MACAddress() const { return view().mac(); }              \
    ZEPH_ADDRESS_ACCESSORS(Get##record##IPAddress, Set##record##IPAddress, view, kIpAddressField) \
    ZEPH_ADDRESS_ACCESSORS(Get##record##SubnetMask, Set##record##SubnetMask, view,                \
                           kSubnetMaskField)                                                      \
    ZEPH_ADDRESS_ACCESSORS(Get##record##Gateway, Set##record##Gateway, view, kGatewayField)

// The accessors the legacy and the extended record share, named
// Get<prefix>NetworkModeStatic, Get<prefix>UpdateRate and so on.
#define ZEPH_DMX_ACCESSORS(prefix, view, layout)                                                   \
    ZEPH_CHOICE_ACCESSORS(Get##prefix##NetworkModeStatic, Set##prefix##NetworkModeStatic, view,    \
                          layout.networkMode, kStatic)                                             \
    ZEPH_CHOICE_ACCESSORS(Get##prefix##NetworkMode2Net, Set##prefix##NetworkMode2Net, view,        \
                          layout.networkMode, kNet2)                                               \
    ZEPH_CHOICE_ACCESSORS(Get##prefix##NetworkMode10Net, Set##prefix##NetworkMode10Net, view,      \
                          layout.networkMode, kNet10)                                              \
    ZEPH_CHOICE_ACCESSORS(Get##prefix##NetworkModeDHCP, Set##prefix##NetworkModeDHCP, view,        \
                          layout.networkMode, kDhcp)                                               \
    int ArtNetNode::Get##prefix##NetworkModeValue() const {                                        \
        return view().number(layout.networkMode);                                                  \
    }                                                                                              \
    ZEPH_NUMBER_ACCESSORS(Get##prefix##ArtNetBroadcastThreshold,                                   \
                          Set##prefix##ArtNetBroadcastThreshold, view, layout.threshold)           \
    ZEPH_INDEXED_NUMBER_ACCESSORS(Get##prefix##UpdateRate, Set##prefix##UpdateRate, view,          \
                                  layout.port, layout.updateRate)                                  \
    ZEPH_INDEXED_CHOICE_ACCESSORS(Get##prefix##MergeModeHtp, Set##prefix##MergeModeHtp, view,      \
                                  layout.port, layout.mergeMode, merge::kLtp, 0)                   \
    ZEPH_INDEXED_CHOICE_ACCESSORS(Get##prefix##MergeModeLtp, Set##prefix##MergeModeLtp, view,      \
                                  layout.port, layout.mergeMode, merge::kLtp, merge::kLtp)         \
    ZEPH_INDEXED_BIT_ACCESSORS(Get##prefix##MergeModeTimeoutAll, Set##prefix##MergeModeTimeoutAll, \
                               view, layout.port, layout.mergeMode, merge::kTimeoutAll)            \
    ZEPH_INDEXED_BIT_ACCESSORS(Get##prefix##RecallSnapshot, Set##prefix##RecallSnapshot, view,     \
                               layout.port, layout.mergeMode, merge::kRecallSnapshot)              \
    ZEPH_INDEXED_CHOICE_ACCESSORS(Get##prefix##PortModeArtNetIn, Set##prefix##PortModeArtNetIn,    \
                                  view, layout.port, layout.operationMode, kAllBits, kArtNetIn)    \
    ZEPH_INDEXED_CHOICE_ACCESSORS(Get##prefix##PortModeOut, Set##prefix##PortModeOut, view,        \
                                  layout.port, layout.operationMode, kAllBits, kDmxOut)            \
    ZEPH_INDEXED_CHOICE_ACCESSORS(Get##prefix##PortModeSACNIn, Set##prefix##PortModeSACNIn, view,  \
                                  layout.port, layout.operationMode, kAllBits, kSacnIn)            \
    ZEPH_INDEXED_NUMBER_ACCESSORS(Get##prefix##RdmDiscoveryPeriod,                                 \
                                  Set##prefix##RdmDiscoveryPeriod, view, layout.port,              \
                                  layout.discoveryPeriod)                                          \
    ZEPH_INDEXED_NUMBER_ACCESSORS(Get##prefix##RdmPacketSpacing, Set##prefix##RdmPacketSpacing,    \
                                  view, layout.port, layout.rdmPacketSpacing)                      \
    ZEPH_INDEXED_NUMBER_ACCESSORS(Get##prefix##Universe, Set##prefix##Universe, view, layout.port, \
                                  layout.dmxUniverse)
