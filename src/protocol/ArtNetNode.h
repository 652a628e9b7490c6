/*
 * Holds the packets received from one node as raw bytes, hands out their fields as plain values
 * and builds the packets meant for the node. Data enters through the input operations, each of
 * which fills one record and sets the valid flag that goes with it; getters decode from that
 * record when they are called. For a settings change the order is input, setters, then the
 * matching Make function, which turns the edited record into a datagram. The poll reply should
 * come first, because its firmware version decides between the legacy and the extended record.
 * Datagrams are returned to the caller, who has to send them.
 */
#pragma once
// One Art-Net node of the maker: its received packets held byte for byte as
// on the wire, their accessors and every packet the application builds.
// Standard library only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Datagram.h"
#include "DmxPortFields.h"
#include "FieldNames.h"
#include "Records.h"

namespace zeph::protocol {

// A declaration is enough here, since the class only names the template as a return type. Code
// that defines or calls those private functions needs the full definition.
template <class Byte>
class RecordFields;  // SettingsFields.h

// Each input operation sets its flag anew on every call, so a refused datagram clears the flag
// even when an earlier one was good. A datagram of an accepted length but with the wrong OpCode
// has already been copied over the record by then. The bytes alone therefore do not show whether a
// record may be used; the flag does.
class ArtNetNode {
public:
    // A new node has zeroed records and clear flags, so its poll-reply texts are empty and its
    // port lists have no entries until a reply is accepted.
    ArtNetNode() = default;

    // ---- Input operations: true when the datagram was accepted. -------------
    bool inputArtPollReply(Bytes datagram);
    // Two lengths are accepted. When the datagram is shorter than the record, the bytes beyond it
    // keep their earlier values, because this copy does not zero the rest as the one for poll
    // replies does.
    bool inputKorvaneSettingsReply(Bytes datagram);
    // Accepts exactly one length, so a reply that is longer or shorter by a single byte is refused
    // and leaves the record's bytes as they were.
    bool inputKorvaneSettingsNewReply(Bytes datagram);
    bool inputKorvaneVoxirSettingsReply(Bytes datagram);
    bool inputArtTrigger(Bytes datagram);
    // The longest datagram an input operation reads in full (a longer poll
    // reply is accepted too, read up to the fields kept).
    static constexpr std::size_t kLongestInput =
        std::max({kPollReplySize, kLegacySettingsSize, kSettingsNewSize, kVoxirSettingsSize,
                  kArtTriggerSize});

    // ---- OpCodes (0 unless the record starts with the packet ID). -----------
    std::uint16_t OpCode() const;
    // Reads the stored bytes without looking at the valid flag, because the input operation calls
    // it to work out that flag. After a refused datagram it can thus still return a value other
    // than 0.
    std::uint16_t SettingsOpCode() const;
    std::uint16_t SettingsNewOpCode() const;
    std::uint16_t VoxirSettingsOpCode() const;

    // ---- Poll and identity. --------------------------------------------------
    Datagram CreateArtPoll() const;

    // Taken from the address field inside the reply. The input operations receive bytes only, so
    // the sender's address is not known here.
    std::string GetIPAddress() const;
    std::string GetMACAddress() const;
    // The text is decoded from the record on each call and nothing is cached, so the next accepted
    // reply changes the answer.
    std::string GetShortName() const;
    std::string GetLongName() const;
    std::string GetNodeReport() const;
    // Four upper-case hex digits with the high byte first: bytes 0x12 and 0xAB give "12AB".
    // Without a valid reply the text is empty, not "0000".
    std::string GetOEMCode() const;
    // The count as the reply states it, low byte only and not limited to four. Code that indexes
    // the four-port fields with it must cap it first, as GetPortAddresses and GetOutputPorts do.
    int GetNumPorts() const;
    int GetBindIndex() const;
    // Both numbers are decimal without padding: bytes 3 and 7 give "v3.7", bytes 1 and 10 give
    // "v1.10". Compare versions by the two numeric getters, since as text "v1.10" sorts before
    // "v1.9".
    std::string GetFirmwareVersion() const;
    // Returns 0 without a valid reply, which makes UsesLegacySettings() true for a node that has
    // not answered yet. Check nodeValid() where that difference matters.
    int GetFirmwareVersionHi() const;
    // Firmware below 3 keeps its settings in the legacy record, later firmware
    // in the extended one.
    bool UsesLegacySettings() const { return GetFirmwareVersionHi() < 3; }
    // The settings record of the node's firmware generation.
    SettingsRecordKind SettingsGeneration() const {
        // The pixel record's kind is not among the results. Code that wants that record has to
        // name SettingsRecordKind::Voxir itself.
        return UsesLegacySettings() ? SettingsRecordKind::Legacy : SettingsRecordKind::SettingsNew;
    }
    // The IP address the stored record of that kind gives the node; empty
    // while the record is not valid.
    std::string SettingsIPAddress(SettingsRecordKind kind) const;
    int GetFirmwareVersionLo() const;
    // The 15-bit port address (net, sub-net, universe nibble) of each of the
    // first GetNumPorts() ports, at most four, that the reply marks as an
    // output (SwOut) or an input (SwIn); ports of neither kind are left out.
    std::vector<int> GetPortAddresses() const;
    // The ports among those that the reply marks as an output (PortTypes bit
    // 7): the port's number (1-4), its port address (SwOut) and whether the
    // node says it is sending DMX there (GoodOutput bit 7).
    struct OutputPort {
        // Counted by position in the reply, so numbers can have gaps: with outputs at the first
        // and third positions only, the list holds ports 1 and 3.
        int port = 0;
        // Net 1, sub-net 2 and universe 3 give (1 << 8) | (2 << 4) | 3 = 291.
        int portAddress = 0;
        bool transmitting = false;
        // Compares member by member, so two results of GetOutputPorts() can be compared with == to
        // see whether a new reply changed anything.
        bool operator==(const OutputPort&) const = default;
    };
    // A port marked as both output and input is listed here, and GetPortAddresses() gives its
    // output address too, because it tests the output bit first. The list is empty without a valid
    // reply.
    std::vector<OutputPort> GetOutputPorts() const;

    // ---- Received ArtTrigger. ------------------------------------------------
    int GetArtTriggerKey() const;
    // Like the key, -1 stands for no valid trigger, because 0 is a value that a received byte can
    // have.
    int GetArtTriggerSubkey() const;
    std::string GetArtTriggerData() const;

    // ---- Model identification and address checks. ----------------------------
    std::string GetDeviceType() const;
    // A VoXIR or VoXIR4 PRO, which keeps a pixel record besides its settings.
    bool IsPixelController() const;
    // Static, so a typed text can be checked without a node. It does not ask whether a host could
    // use the address; isSettableAddress adds that rule, while isSettableGateway relies on this
    // check alone.
    static bool ValidateIP(std::string_view text);
    // Not enough by itself to accept a typed mask: isSettableSubnetMask pairs it with a test that
    // the text parses and has 1 to 30 leading one bits.
    static bool ValidateSubnet(std::string_view text);
    bool CheckSubnetRange(std::string_view address, std::string_view mask) const;
    std::string MakeDefaultIP(std::string_view address, std::string_view mask) const;

    // ---- One DMX port (1-4) of the legacy or the extended record. ------------
    // The per-port accessors of both records below read and write through it.
    DmxPortFields dmxPort(DmxRecord record, int port);
    // Chosen for a const node; the separate return type keeps getters on a view made for reading.
    ConstDmxPortFields dmxPort(DmxRecord record, int port) const;

    // ---- Legacy settings record (port 1-4). ----------------------------------
    std::string GetSettingsMACAddress() const;
    // The address in the stored settings, which arrives in another packet than the one
    // GetIPAddress() reads, so the two can differ. SettingsIPAddress() picks between this getter
    // and its two counterparts by record kind.
    std::string GetSettingsIPAddress() const;
    // Changes the record held here and not the node. The new value reaches the node when a packet
    // built from the record is sent.
    void SetSettingsIPAddress(std::string_view text);
    std::string GetSettingsSubnetMask() const;
    void SetSettingsSubnetMask(std::string_view text);
    std::string GetSettingsGateway() const;
    void SetSettingsGateway(std::string_view text);
    bool GetNetworkModeStatic() const;
    // The network mode setters take no flag: a mode is left by choosing another one, not by
    // switching it off.
    void SetNetworkModeStatic();
    bool GetNetworkMode2Net() const;
    void SetNetworkMode2Net();
    bool GetNetworkMode10Net() const;
    void SetNetworkMode10Net();
    bool GetNetworkModeDHCP() const;
    void SetNetworkModeDHCP();
    int GetNetworkModeValue() const;
    int GetArtNetBroadcastThreshold() const;
    void SetArtNetBroadcastThreshold(int value);
    int GetUpdateRate(int port) const;
    void SetUpdateRate(int port, int value);
    bool GetMergeModeHtp(int port) const;
    // HTP and LTP are set in the same way as the network mode, by calling the setter of the wanted
    // one.
    void SetMergeModeHtp(int port);
    bool GetMergeModeLtp(int port) const;
    void SetMergeModeLtp(int port);
    bool GetMergeModeTimeoutAll(int port) const;
    // Takes a flag, unlike the two merge setters before it, so it can be switched off again by a
    // call of its own.
    void SetMergeModeTimeoutAll(int port, bool flag);
    bool GetRecallSnapshot(int port) const;
    void SetRecallSnapshot(int port, bool flag);
    bool GetPortModeArtNetIn(int port) const;
    // The port modes are a choice of three, each with a setter that takes no flag. To stop a port
    // from being an input, call the setter of the mode it should have instead.
    void SetPortModeArtNetIn(int port);
    bool GetPortModeOut(int port) const;
    void SetPortModeOut(int port);
    bool GetPortModeSACNIn(int port) const;
    void SetPortModeSACNIn(int port);
    int GetRdmDiscoveryPeriod(int port) const;
    void SetRdmDiscoveryPeriod(int port, int value);
    int GetRdmPacketSpacing(int port) const;
    void SetRdmPacketSpacing(int port, int value);
    int GetUniverse(int port) const;
    void SetUniverse(int port, int value);

    // ---- Extended settings record (port 1-4). --------------------------------
    std::string GetSettingsNewMACAddress() const;
    // This block repeats the legacy settings for a separate record: a value set through one block
    // does not appear in the other. SettingsGeneration() tells which of the two the node's
    // firmware uses.
    std::string GetSettingsNewIPAddress() const;
    void SetSettingsNewIPAddress(std::string_view text);
    std::string GetSettingsNewSubnetMask() const;
    void SetSettingsNewSubnetMask(std::string_view text);
    std::string GetSettingsNewGateway() const;
    void SetSettingsNewGateway(std::string_view text);
    bool GetSettingsNewNetworkModeStatic() const;
    void SetSettingsNewNetworkModeStatic();
    bool GetSettingsNewNetworkMode2Net() const;
    void SetSettingsNewNetworkMode2Net();
    bool GetSettingsNewNetworkMode10Net() const;
    void SetSettingsNewNetworkMode10Net();
    bool GetSettingsNewNetworkModeDHCP() const;
    void SetSettingsNewNetworkModeDHCP();
    int GetSettingsNewNetworkModeValue() const;
    int GetSettingsNewArtNetBroadcastThreshold() const;
    void SetSettingsNewArtNetBroadcastThreshold(int value);
    int GetSettingsNewUpdateRate(int port) const;
    void SetSettingsNewUpdateRate(int port, int value);
    bool GetSettingsNewMergeModeHtp(int port) const;
    void SetSettingsNewMergeModeHtp(int port);
    bool GetSettingsNewMergeModeLtp(int port) const;
    void SetSettingsNewMergeModeLtp(int port);
    bool GetSettingsNewMergeModeTimeoutAll(int port) const;
    void SetSettingsNewMergeModeTimeoutAll(int port, bool flag);
    bool GetSettingsNewRecallSnapshot(int port) const;
    void SetSettingsNewRecallSnapshot(int port, bool flag);
    bool GetSettingsNewFullFrame(int port) const;
    // Full frame, fail-safe, single IP and channel offset have no accessors in the legacy block.
    // Code that serves both records has to leave them out when UsesLegacySettings() is true.
    void SetSettingsNewFullFrame(int port, bool flag);
    bool GetSettingsNewFailSafeHold(int port) const;
    // Fail-safe is a choice of four, again with setters that take no flag. A control that offers
    // the choice needs one call, for the option picked.
    void SetSettingsNewFailSafeHold(int port);
    bool GetSettingsNewFailSafeZero(int port) const;
    void SetSettingsNewFailSafeZero(int port);
    bool GetSettingsNewFailSafeFull(int port) const;
    void SetSettingsNewFailSafeFull(int port);
    bool GetSettingsNewFailSafeSnapshot(int port) const;
    void SetSettingsNewFailSafeSnapshot(int port);
    bool GetSettingsNewPortModeArtNetIn(int port) const;
    void SetSettingsNewPortModeArtNetIn(int port);
    bool GetSettingsNewPortModeOut(int port) const;
    void SetSettingsNewPortModeOut(int port);
    bool GetSettingsNewPortModeSACNIn(int port) const;
    void SetSettingsNewPortModeSACNIn(int port);
    int GetSettingsNewRdmDiscoveryPeriod(int port) const;
    void SetSettingsNewRdmDiscoveryPeriod(int port, int value);
    int GetSettingsNewRdmPacketSpacing(int port) const;
    void SetSettingsNewRdmPacketSpacing(int port, int value);
    int GetSettingsNewUniverse(int port) const;
    void SetSettingsNewUniverse(int port, int value);
    std::string GetSettingsNewSingleIP(int port) const;
    void SetSettingsNewSingleIP(int port, std::string_view text);
    int GetSettingsNewChannelOffset(int port) const;
    void SetSettingsNewChannelOffset(int port, int value);
    // From here to the end of the extended block the accessors take no port: these values exist
    // once per record.
    std::string GetSettingsNewTftpClientIP() const;
    void SetSettingsNewTftpClientIP(std::string_view text);
    int GetSettingsNewTriggerUniverse() const;
    void SetSettingsNewTriggerUniverse(int value);
    int GetSettingsNewTriggerChannel() const;
    void SetSettingsNewTriggerChannel(int value);
    int GetSettingsNewPlaybackTriggerUniverse() const;
    void SetSettingsNewPlaybackTriggerUniverse(int value);
    int GetSettingsNewIGMPReportPeriod() const;
    void SetSettingsNewIGMPReportPeriod(int value);
    // The class offers no setter for this value, so a panel can show it but not change it through
    // these accessors.
    bool GetSettingsNewIGMPUnsolicitedReport() const;
    int GetSettingsNewMasterLevelChannel() const;
    void SetSettingsNewMasterLevelChannel(int value);
    int GetSettingsNewPlaybackGroup() const;
    void SetSettingsNewPlaybackGroup(int value);
    std::string GetSettingsNewNTPServerIP() const;
    void SetSettingsNewNTPServerIP(std::string_view text);
    int GetSettingsNewNTPPollInterval() const;
    void SetSettingsNewNTPPollInterval(int value);
    int GetSettingsNewTimeZoneOffset() const;
    void SetSettingsNewTimeZoneOffset(int value);
    int GetSettingsNewDSTBeginMonth() const;
    // Begin and end are set field by field, five calls for each. Build the packet after the last
    // of them, since one built in between would mix old and new values.
    void SetSettingsNewDSTBeginMonth(int value);
    int GetSettingsNewDSTBeginDay() const;
    void SetSettingsNewDSTBeginDay(int value);
    int GetSettingsNewDSTBeginWeekDay() const;
    void SetSettingsNewDSTBeginWeekDay(int value);
    int GetSettingsNewDSTBeginWeek() const;
    void SetSettingsNewDSTBeginWeek(int value);
    int GetSettingsNewDSTBeginHour() const;
    void SetSettingsNewDSTBeginHour(int value);
    int GetSettingsNewDSTEndMonth() const;
    void SetSettingsNewDSTEndMonth(int value);
    int GetSettingsNewDSTEndDay() const;
    void SetSettingsNewDSTEndDay(int value);
    int GetSettingsNewDSTEndWeekDay() const;
    void SetSettingsNewDSTEndWeekDay(int value);
    int GetSettingsNewDSTEndWeek() const;
    void SetSettingsNewDSTEndWeek(int value);
    int GetSettingsNewDSTEndHour() const;
    void SetSettingsNewDSTEndHour(int value);
    // The two raw option values have no setters. Changes go through the single options below, each
    // of which can be set or cleared by its flag.
    int GetSettingsNewRPOptionsValue() const;
    int GetSettingsNewRPOptions2Value() const;

    // rpOptions bits.
    bool GetSettingsNewRPOptionsPlaybackEnable() const;
    void SetSettingsNewRPOptionsPlaybackEnable(bool flag);
    bool GetSettingsNewRPOptionsRecordEnable() const;
    void SetSettingsNewRPOptionsRecordEnable(bool flag);
    bool GetSettingsNewRPOptionsTFTPRead() const;
    void SetSettingsNewRPOptionsTFTPRead(bool flag);
    bool GetSettingsNewRPOptionsTFTPWrite() const;
    void SetSettingsNewRPOptionsTFTPWrite(bool flag);
    bool GetSettingsNewRPOptionsRecordTrigger() const;
    void SetSettingsNewRPOptionsRecordTrigger(bool flag);
    bool GetSettingsNewRPOptionsExternalTrigger() const;
    void SetSettingsNewRPOptionsExternalTrigger(bool flag);
    bool GetSettingsNewRPOptionsExternalTriggerBroadcast() const;
    void SetSettingsNewRPOptionsExternalTriggerBroadcast(bool flag);
    bool GetSettingsNewRPOptionsPlaybackMerge() const;
    void SetSettingsNewRPOptionsPlaybackMerge(bool flag);
    bool GetSettingsNewRPOptionsRecordMonitor() const;
    void SetSettingsNewRPOptionsRecordMonitor(bool flag);
    bool GetSettingsNewRPOptionsPlaybackTriggerUniverse() const;
    void SetSettingsNewRPOptionsPlaybackTriggerUniverse(bool flag);
    bool GetSettingsNewRPOptionsHoldLastScene() const;
    void SetSettingsNewRPOptionsHoldLastScene(bool flag);
    bool GetSettingsNewRPOptionsExternalTriggerUpDown() const;
    void SetSettingsNewRPOptionsExternalTriggerUpDown(bool flag);
    bool GetSettingsNewRPOptionsRecallLastShow() const;
    void SetSettingsNewRPOptionsRecallLastShow(bool flag);
    bool GetSettingsNewRPOptionsPlaybackUniverseMasterLevel() const;
    void SetSettingsNewRPOptionsPlaybackUniverseMasterLevel(bool flag);
    bool GetSettingsNewRPOptionsMulticastOutput() const;
    void SetSettingsNewRPOptionsMulticastOutput(bool flag);
    bool GetSettingsNewRPOptionsBlackoutShowAfterStop() const;
    void SetSettingsNewRPOptionsBlackoutShowAfterStop(bool flag);

    // rpOptions2 bits.
    bool GetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable() const;
    // The external-trigger options are spread over both values: the trigger itself, broadcast and
    // up/down are in rpOptions, while this one, show complete and skip script are in rpOptions2.
    // Comparing one raw value misses changes in the other.
    void SetSettingsNewRPOptions2ZEPHControlExternalTriggerEnable(bool flag);
    bool GetSettingsNewRPOptions2ExternalTriggerShowComplete() const;
    void SetSettingsNewRPOptions2ExternalTriggerShowComplete(bool flag);
    bool GetSettingsNewRPOptions2ExternalTriggerSkipScript() const;
    void SetSettingsNewRPOptions2ExternalTriggerSkipScript(bool flag);
    bool GetSettingsNewRPOptions2USDate() const;
    void SetSettingsNewRPOptions2USDate(bool flag);
    bool GetSettingsNewRPOptions2DSTEnable() const;
    void SetSettingsNewRPOptions2DSTEnable(bool flag);
    bool GetSettingsNewRPOptions2DSTSpecifiedMonthDay() const;
    void SetSettingsNewRPOptions2DSTSpecifiedMonthDay(bool flag);

    // ---- Pixel settings record (entry 0-15). ---------------------------------
    std::string GetVoxirSettingsMACAddress() const;
    std::string GetVoxirSettingsIPAddress() const;
    // The pixel record has its own address, mask and gateway, separate from those of the legacy
    // and extended records. It has no accessors for a network mode.
    void SetVoxirSettingsIPAddress(std::string_view text);
    std::string GetVoxirSettingsSubnetMask() const;
    void SetVoxirSettingsSubnetMask(std::string_view text);
    std::string GetVoxirSettingsGateway() const;
    void SetVoxirSettingsGateway(std::string_view text);
    int GetSyncMode() const;
    void SetVoxirSyncMode(int value);
    int GetOutputRate() const;  // 1 while the record is not valid
    // Names in this block do not always pair up: the setter beside GetOutputRate is
    // SetVoxirUpdateRate, and the one beside GetFilterUniverse is SetVoxirUniverseFilter.
    // GetUpdateRate(port) belongs to the legacy record.
    void SetVoxirUpdateRate(int value);
    int GetMappingMode() const;
    void SetVoxirMappingMode(int value);
    int GetMasterLevel() const;
    void SetVoxirMasterLevel(int value);
    int GetAltMappingPriority() const;
    void SetVoxirAltMappingPriority(int value);
    int GetAltMasterLevel() const;
    void SetVoxirAltMasterLevel(int value);
    // Entries count from 0, while DMX ports count from 1. A loop over entries runs from 0 to 15,
    // and its index cannot be passed on as a port number without adding 1.
    int GetFilterUniverse(int entry) const;
    void SetVoxirUniverseFilter(int entry, int value);
    int GetPixelType(int entry) const;
    void SetVoxirPixelType(int entry, int value);
    int GetPixelCount(int entry) const;
    void SetVoxirPixelCount(int entry, int value);
    int GetPixelGroupSize(int entry) const;
    void SetVoxirPixelGroupSize(int entry, int value);
    int GetColorOrder(int entry) const;
    void SetVoxirColorOrder(int entry, int value);
    int GetStartUniverse(int entry) const;
    void SetVoxirStartUniverse(int entry, int value);
    int GetStartChannel(int entry) const;
    void SetVoxirStartChannel(int entry, int value);
    int GetDirection(int entry) const;
    void SetVoxirDirection(int entry, int value);
    int GetZigZag(int entry) const;
    void SetVoxirZigZag(int entry, int value);
    int GetNullPixels(int entry) const;
    void SetVoxirNullPixels(int entry, int value);

    // ---- Settings requests. ---------------------------------------------------
    Datagram CreateSettingsRequest() const;
    // The requests return a plain Datagram, not an optional one, so a caller has no refusal to
    // handle as with the settings writes.
    Datagram CreateSettingsNewRequest() const;
    Datagram CreateVoXIRSettingsRequest() const;

    // ---- Command packets. -----------------------------------------------------
    // The settings writes return nothing (and give the record its defaults)
    // while the record or the poll reply is not valid.
    std::optional<Datagram> MakeSettingsPacket();
    // Not const, because a refusal writes defaults into the record. A caller who gets nothing must
    // not expect earlier edits to be still there, even if just the poll reply was invalid; testing
    // nodeValid() and settingsNewValid() first avoids that.
    std::optional<Datagram> MakeSettingsNewPacket(bool toNodeItself);
    std::optional<Datagram> MakeVoxirSettingsPacket();
    // Returns the packet and, being const, leaves the stored record alone. The getters go on
    // showing the old network values until a new settings reply is accepted.
    Datagram CreateSettingsNetwork(std::string_view address, std::string_view mask,
                                   std::string_view gateway, int networkMode,
                                   bool toNodeItself) const;
    // Works the other way round from CreateSettingsNetwork: it returns no packet and may change
    // the node object. To send the result, follow it with MakeSettingsNewPacket and check that
    // this returned a datagram.
    void UpdateSettingsNewNetwork(std::string_view address, std::string_view mask,
                                  std::string_view gateway, int networkMode);
    // Takes no network mode, in line with the accessors of the pixel record. The stored record
    // stays as it is here too.
    Datagram CreateVoxirSettingsNetwork(std::string_view address, std::string_view mask,
                                        std::string_view gateway) const;
    Datagram CreateSettingsBootLoaderPacket() const;
    Datagram CreateVoxirSettingsBootLoaderPacket() const;
    // Both names go into one call, so a caller that wants to change one of them must also decide
    // what to pass for the other.
    Datagram CreateArtAddressPacket(std::string_view shortName,
                                    std::string_view longName) const;
    // Takes a mask, not one of the port numbers 1 to 4 that the per-port accessors expect.
    Datagram CreateSnapshotPacket(int portMask) const;
    // Its arguments correspond to the fields that the GetArtTrigger functions read. A received
    // trigger held in this object is not altered by building one.
    Datagram CreateArtTriggerPacket(int key, int subKey, std::string_view text) const;

    // ---- Raw records and flags (inspection and tests). -----------------------
    const PollReplyRecord& nodeRecord() const { return m_node; }
    // A reference into this object: it ends with the node, and the next input can change the bytes
    // behind it. Copy the array to compare before and after. The bytes are available even while
    // the flag is clear.
    const LegacySettingsRecord& settingsRecord() const { return m_settings; }
    const SettingsNewRecord& settingsNewRecord() const { return m_settingsNew; }
    const VoxirSettingsRecord& voxirSettingsRecord() const { return m_voxirSettings; }
    const ArtTriggerRecord& artTriggerRecord() const { return m_artTrigger; }
    // Tells whether the latest poll reply handed in was accepted, not whether there has ever been
    // a good one.
    bool nodeValid() const { return m_nodeValid; }
    bool settingsValid() const { return m_settingsValid; }
    bool settingsNewValid() const { return m_settingsNewValid; }
    bool voxirSettingsValid() const { return m_voxirSettingsValid; }
    bool artTriggerValid() const { return m_artTriggerValid; }

private:
    // The Net and Sub-Net switches of the poll reply, as port-address bits 14-4.
    int portAddressBase() const;
    // The settings records as their accessors see them: empty while the
    // record's flag is clear, so reads are neutral and writes do nothing.
    RecordFields<const std::uint8_t> settingsFields() const;
    // The byte type carries the constness: a const accessor gets fields over const bytes and
    // cannot write through them, while setters use this overload.
    RecordFields<std::uint8_t> settingsFields();
    RecordFields<const std::uint8_t> settingsNewFields() const;
    RecordFields<std::uint8_t> settingsNewFields();
    RecordFields<const std::uint8_t> voxirFields() const;
    RecordFields<std::uint8_t> voxirFields();

    PollReplyRecord m_node{};
    // The records are filled independently. Accepting one datagram changes neither the bytes nor
    // the flags of the others, so settings held here can be older than the poll reply beside them.
    LegacySettingsRecord m_settings{};
    SettingsNewRecord m_settingsNew{};
    VoxirSettingsRecord m_voxirSettings{};
    ArtTriggerRecord m_artTrigger{};
    // Starts clear, so that the zero bytes of a fresh record are not mistaken for received values,
    // such as an address of 0.0.0.0.
    bool m_nodeValid = false;
    bool m_settingsValid = false;
    bool m_settingsNewValid = false;
    bool m_voxirSettingsValid = false;
    bool m_artTriggerValid = false;
};

}  // namespace zeph::protocol
