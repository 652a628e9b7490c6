// The parameter messages: what each builder asks, the arguments it refuses,
// and the readers of the answers' data, labels included.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RdmFixtures.h"
#include "protocol/RdmParameters.h"
#include "protocol/RdmText.h"

namespace zeph::protocol {
namespace {

using test::Bytes8;
// Checks the parameter layer by itself, with no addresses, transaction numbers or packets.
// Builders turn arguments into a command class, a PID and data bytes, or into an empty optional
// when an argument is out of range. Readers do the reverse on the data of an answer and give an
// empty optional when its length or a value does not fit. Multi-byte numbers are high byte first
// in both directions. The two constants only shorten the tables.
constexpr auto kGet = RdmCommandClass::GetCommand;
constexpr auto kSet = RdmCommandClass::SetCommand;

TEST(RdmParameters, EachRequestAsksItsPidWithItsData) {
    // The request is held as an optional so that builders which can refuse and those which cannot
    // fit in one table. PIDs stand as plain numbers, so a wrong enum value is caught too; with the
    // enum names on both sides it would pass unseen.
    const struct {
        const char* name;
        std::optional<RdmRequest> request;
        RdmCommandClass commandClass;
        std::uint16_t pid;
        Bytes8 data;
    } cases[] = {
        {"supported parameters", getSupportedParameters(), kGet, 0x0050, {}},
        {"device info", getDeviceInfo(), kGet, 0x0060, {}},
        {"model description", getDeviceModelDescription(), kGet, 0x0080, {}},
        {"manufacturer label", getManufacturerLabel(), kGet, 0x0081, {}},
        {"get device label", getDeviceLabel(), kGet, 0x0082, {}},
        {"set device label", setDeviceLabel("Truss 2 spot"), kSet, 0x0082,
         {'T', 'r', 'u', 's', 's', ' ', '2', ' ', 's', 'p', 'o', 't'}},
        {"clear device label", setDeviceLabel(""), kSet, 0x0082, {}},
        {"software version", getSoftwareVersionLabel(), kGet, 0x00C0, {}},
        {"get personality", getDmxPersonality(), kGet, 0x00E0, {}},
        {"set personality", setDmxPersonality(3), kSet, 0x00E0, {0x03}},
        {"personality description", getDmxPersonalityDescription(255), kGet, 0x00E1, {0xFF}},
        {"get start address", getDmxStartAddress(), kGet, 0x00F0, {}},
        {"set start address 1", setDmxStartAddress(1), kSet, 0x00F0, {0x00, 0x01}},
        {"set start address 512", setDmxStartAddress(512), kSet, 0x00F0, {0x02, 0x00}},
        {"get identify", getIdentifyDevice(), kGet, 0x1000, {}},
        {"identify on", setIdentifyDevice(true), kSet, 0x1000, {0x01}},
        {"identify off", setIdentifyDevice(false), kSet, 0x1000, {0x00}},
        {"status messages", getStatusMessages(), kGet, 0x0030, {0x02}},
        {"errors only", getStatusMessages(RdmStatusType::Error), kGet, 0x0030, {0x04}},
        {"queued message", getQueuedMessage(), kGet, 0x0020, {0x02}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the checks themselves are the same lines for
        // every row.
        SCOPED_TRACE(c.name);
        // Must come before the reads below, which dereference the optional. A refused row ends the
        // whole test, so later rows are then not checked.
        ASSERT_TRUE(c.request);
        EXPECT_EQ(c.request->commandClass, c.commandClass);
        EXPECT_EQ(static_cast<std::uint16_t>(c.request->pid), c.pid);
        EXPECT_EQ(c.request->data, c.data);
    }
}

// The values lie just outside the ranges: 1 to 512 for a start address, 1 to 255 for a
// personality. They have to be checked before they are narrowed: 256 cut to one byte would be 0,
// and -1 cut to 16 bits would be 0xFFFF, which stands for no address.
TEST(RdmParameters, ArgumentsTheStandardDoesNotAllowBuildNothing) {
    EXPECT_FALSE(setDmxStartAddress(0));
    EXPECT_FALSE(setDmxStartAddress(513));
    EXPECT_FALSE(setDmxStartAddress(-1));
    EXPECT_FALSE(setDmxPersonality(0));
    EXPECT_FALSE(setDmxPersonality(256));
    EXPECT_FALSE(getDmxPersonalityDescription(0));
    // The longest label allowed is paired with one a byte longer, which is refused as a whole and
    // not cut to 32 bytes.
    EXPECT_TRUE(setDeviceLabel(std::string(32, 'x')));
    EXPECT_FALSE(setDeviceLabel(std::string(33, 'x')));
    EXPECT_FALSE(setDeviceLabel("Z\xC3\xBCrich"));  // not ASCII
    EXPECT_FALSE(setDeviceLabel("tab\there"));
    // The explicit length of 6 keeps the zero byte and the text after it. From the bare literal
    // the string would end at the zero, and "nul" is a valid label.
    EXPECT_FALSE(setDeviceLabel(std::string("nul\0in", 6)));
}

TEST(RdmParameters, LabelsAreUpToThirtyTwoBytesWithoutTerminator) {
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes
    // An empty optional means the data cannot be a label at all, as with 33 bytes. Reading stops
    // at the first zero byte, so the 'x' behind the padding of "Wash" is dropped, while a full
    // 32-byte label needs no zero to end it.
    const struct {
        const char* name;
        Bytes8 data;
        std::optional<std::string> text;
    } cases[] = {
        {"empty", {}, ""},
        {"short", {'S', 'p', 'o', 't'}, "Spot"},
        {"all 32 bytes", Bytes8(full.begin(), full.end()), full},
        {"zero padded", {'W', 'a', 's', 'h', 0x00, 0x00, 'x'}, "Wash"},
        {"UTF-8", {'B', 0xC3, 0xBC, 'h', 'n', 'e'}, "B\xC3\xBChne"},
        {"Latin-1 byte", {'B', 0xFC, 'h', 'n', 'e'}, ""},
        {"33 bytes", Bytes8(33, 'x'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeRdmText(c.data), c.text);
    }
}

TEST(RdmParameters, ReadersTakeOnlyTheLengthsAndValuesOfTheStandard) {
    // The first byte is the personality in use, the second how many there are: 2 of 5.
    EXPECT_EQ(parseDmxPersonality(Bytes8{0x02, 0x05}), (RdmPersonality{2, 5}));
    EXPECT_FALSE(parseDmxPersonality(Bytes8{0x02}));

    // Three bytes come before the text: the personality, then the footprint, here 0x0010 = 16. The
    // zero after "Ext" ends the text and is not part of it.
    EXPECT_EQ(parseDmxPersonalityDescription(Bytes8{0x02, 0x00, 0x10, 'E', 'x', 't', 0x00}),
              (RdmPersonalityDescription{2, 16, "Ext"}));
    // Exactly those three bytes are a valid answer with no text; with two, the footprint is cut in
    // half and the answer is refused.
    EXPECT_EQ(parseDmxPersonalityDescription(Bytes8{0x01, 0x00, 0x00}),
              (RdmPersonalityDescription{1, 0, ""}));
    EXPECT_FALSE(parseDmxPersonalityDescription(Bytes8{0x01, 0x00}));
    // Written as 3 + 33 to show that the limit of 32 applies to the text alone, not to the whole
    // data.
    EXPECT_FALSE(parseDmxPersonalityDescription(Bytes8(3 + 33, 'x')));

    EXPECT_EQ(parseDmxStartAddress(Bytes8{0x00, 0x01}), 1);
    EXPECT_EQ(parseDmxStartAddress(Bytes8{0x02, 0x00}), 512);
    // The one value outside 1 to 512 that is accepted: a device without a start address reports
    // 0xFFFF, and callers must compare with the constant before using the number.
    EXPECT_EQ(parseDmxStartAddress(Bytes8{0xFF, 0xFF}), kNoDmxStartAddress);
    EXPECT_FALSE(parseDmxStartAddress(Bytes8{0x00, 0x00}));
    // 0x0201 is 513, one past the last slot.
    EXPECT_FALSE(parseDmxStartAddress(Bytes8{0x02, 0x01}));
    EXPECT_FALSE(parseDmxStartAddress(Bytes8{0x01}));

    EXPECT_EQ(parseIdentifyDevice(Bytes8{0x01}), true);
    // Comparing the optional with false tells "off" from "unreadable": an empty optional does not
    // equal false, whereas EXPECT_FALSE would pass for it.
    EXPECT_EQ(parseIdentifyDevice(Bytes8{0x00}), false);
    EXPECT_FALSE(parseIdentifyDevice(Bytes8{0x02}));
    EXPECT_FALSE(parseIdentifyDevice(Bytes8{}));

    // An empty list is a valid answer and differs from a refusal. Three bytes are one PID and half
    // of another, and then the first PID is not returned either.
    EXPECT_EQ(parseSupportedParameters(Bytes8{}), std::vector<RdmPid>{});
    EXPECT_FALSE(parseSupportedParameters(Bytes8{0x00, 0x60, 0x00}));

    // Device info is exactly 19 bytes, so one byte less and one byte more are both refused, even
    // though the longer one holds every field.
    EXPECT_FALSE(parseDeviceInfo(Bytes8(18, 0x00)));
    EXPECT_FALSE(parseDeviceInfo(Bytes8(20, 0x00)));
}

// Nine bytes are two for the sub-device, one for the type, two for the message ID and two for each
// data value. The data values are signed: 0xFFF6 is 65526 - 65536 = -10, and 0x8000 is the lowest
// value, -32768.
TEST(RdmParameters, StatusMessagesAreNineBytesEach) {
    const Bytes8 data{
        0x00, 0x00,  // sub-device: root
        0x03,        // STATUS_WARNING
        0x00, 0x01,  // STS_CAL_FAIL
        0xFF, 0xF6,  // data value 1: -10
        0x00, 0x2A,  // data value 2: 42
        0x00, 0x02,  // sub-device 2
        0x14,        // STATUS_ERROR_CLEARED
        0x00, 0x22,  // message ID
        0x00, 0x00,  // data value 1
        0x80, 0x00,  // data value 2: -32768
    };
    EXPECT_EQ(parseStatusMessages(data),
              (std::vector<RdmStatusMessage>{
                  {0, RdmStatusType::Warning, 0x0001, -10, 42},
                  {2, RdmStatusType::ErrorCleared, 0x0022, 0, -32768}}));
    EXPECT_EQ(parseStatusMessages(Bytes8{}), std::vector<RdmStatusMessage>{});
    // One byte short of two messages: the whole answer is refused, not just the broken second
    // message.
    EXPECT_FALSE(parseStatusMessages(Bytes(data).first(17)));
}

// The end is start + footprint - 1, so 505 + 8 - 1 = 512 still fits. With a footprint of 0 that
// sum would name the slot before the start, and 0xFFFF is no address to count from, so both give
// an empty optional.
TEST(RdmParameters, EndAddressNeedsAFootprintAndAStartAddress) {
    RdmDeviceInfo info;
    info.dmxFootprint = 8;
    info.dmxStartAddress = 505;
    EXPECT_EQ(info.dmxEndAddress(), 512);
    info.dmxStartAddress = 510;
    EXPECT_EQ(info.dmxEndAddress(), 517);  // past the universe: shown as such
    info.dmxStartAddress = kNoDmxStartAddress;
    EXPECT_FALSE(info.dmxEndAddress());
    info.dmxStartAddress = 1;
    info.dmxFootprint = 0;
    EXPECT_FALSE(info.dmxEndAddress());
}

TEST(RdmParameters, PidNames) {
    EXPECT_EQ(rdmPidName(RdmPid::DmxStartAddress), "DMX_START_ADDRESS");
    EXPECT_EQ(rdmPidName(RdmPid::SoftwareVersionLabel), "SOFTWARE_VERSION_LABEL");
    // A PID without a name, such as one a manufacturer defines, is shown as its number.
    EXPECT_EQ(rdmPidName(static_cast<RdmPid>(0x8123)), "0x8123");
}

}  // namespace
}  // namespace zeph::protocol
