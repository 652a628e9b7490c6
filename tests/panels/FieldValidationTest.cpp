// Live validation while typing: length cut, green and red, port-address
// displays and the model-linked fields.

#include "PanelFixture.h"
#include "panels/FieldValidation.h"

namespace zeph::testing {
namespace {

using panels::FieldValidation;

// The tests change fields in two ways. type() acts as the user and sets off the field's rule,
// while controls.setText() changes the text without a check, which the last test pins down.
// Results are then read from the widgets themselves: background, tooltip, and the fields or
// displays that follow the typed one. Whether a red field holds back a write is asked separately,
// through invalidEntriesAlert().
class FieldValidationTest : public PanelFixture {};

// The rows sit on both sides of each limit, such as 63999 and 64000 for a universe. Only digits
// count: "+5" and " 5" are red although QString::toInt() would take both, while leading zeros as
// in "007" are allowed. Empty text is red too.
TEST_F(FieldValidationTest, FieldsTurnGreenOrRedByTheirRule) {
    struct Case {
        const char* field;
        const char* typed;
        bool valid;
    };
    const Case cases[] = {
        {"universe1Text", "1", true},         {"universe1Text", "63999", true},
        {"universe1Text", "0", false},        {"universe1Text", "64000", false},
        {"universe2Text", "", false},         {"universe2Text", "12a", false},
        {"universe3Text", "+5", false},       {"universe3Text", "-5", false},
        {"universe4Text", " 5", false},       {"startChannel1", "007", true},
        {"startChannel1", "0", false},        {"startChannel1", "510", true},
        {"startChannel1", "511", false},      {"channelOffset1", "511", true},
        {"channelOffset1", "0", true},        {"recordTriggerChannelValue", "512", true},
        {"recordTriggerChannelValueVoxir", "0", false}, {"unsolicitedPeriod", "4", false},
        {"unsolicitedPeriod", "5", true},     {"ntpPollInterval", "0", true},
        {"ntpPollIntervalVoxir", "256", false}, {"playbackGroupValue", "25", false},
        {"playbackGroupValueVoxir", "24", true}, {"pixelCount2", "2049", false},
        {"pixelCount2", "2048", true},        {"nullPixels3", "16", true},
        {"pixelGroupSize1Alt", "0", false},   {"zigZag4Alt", "170", true},
        {"altMappingPriority", "201", false}, {"voxirChannelOffset1", "511", true},
        {"startUniverse2Alt", "63999", true}, {"playbackTriggerUniverseValue", "64000", false},
    };
    // The same field is typed into several times without a clear, so a row also shows that the
    // colour follows the present text and not an earlier verdict.
    for (const Case& c : cases) {
        type(c.field, c.typed);
        EXPECT_EQ(background(c.field),
                  c.valid ? FieldValidation::validColour() : FieldValidation::invalidColour())
            << c.field << " '" << c.typed << "'";
    }
}

// For these numeric fields the tooltip exists only while the field is red. The address fields
// further down differ: they show their rule when valid as well.
TEST_F(FieldValidationTest, ARedFieldsTooltipStatesItsRuleUntilItIsValidOrFilled) {
    struct Case {
        const char* field;
        const char* invalid;
        const char* valid;
        const char* rule;
    };
    const Case cases[] = {
        {"universe3Text", "0", "3", "Port 3 universe: 1 to 63999"},
        {"voxirUniverse1Text", "64000", "17", "Port A universe: 1 to 63999"},
        {"universeFilter10", "", "10", "Universe filter 10: 1 to 63999"},
        {"startChannel2Alt", "511", "510", "Output 2 alternate start channel: 1 to 510"},
        {"unsolicitedPeriod", "4", "5", "IGMP report period: 5 to 255"},
        {"playbackGroupValueVoxir", "25", "0", "Playback group: 0 to 24"},
    };
    for (const Case& c : cases) {
        // The pointer is taken once and read after both entries, since the same widget has to gain
        // the tooltip and lose it again.
        auto* field = w<QLineEdit>(c.field);
        type(c.field, c.invalid);
        // The colour is asserted first: a tooltip means little if the field was not judged as the
        // row intends.
        ASSERT_EQ(background(c.field), FieldValidation::invalidColour()) << c.field;
        EXPECT_EQ(field->toolTip(), c.rule);
        type(c.field, c.valid);
        ASSERT_EQ(background(c.field), FieldValidation::validColour()) << c.field;
        EXPECT_EQ(field->toolTip(), "") << c.field;
    }
    // A fill puts red fields back on the neutral background, without the rule.
    type("universe3Text", "0");
    // The two red fields lie in different groups, a port and the pixel outputs, because
    // neutralise() works on the one widget it is given.
    type("startChannel2Alt", "0");
    panels.validation().neutralise(&window.port(3));
    panels.validation().neutralise(&window.pixelOutputs());
    for (const char* field : {"universe3Text", "startChannel2Alt"})
        EXPECT_EQ(w<QLineEdit>(field)->toolTip(), "") << field;
}

// The network panels' address fields, judged as the address change judges them.
struct AddressRule {
    // The name without its suffix. The tests append "" or "Voxir" to reach the two copies of the
    // panel, which follow the same rules.
    const char* field;
    const char* caption;
    // Starts in lower case because it follows "IP Address: " in a red field's tooltip. Where it
    // stands alone, the tests raise its first letter.
    const char* rule;
};
// The order matters: the cases below pick their row by index, 0 for the address, 1 for the mask
// and 2 for the gateway.
const AddressRule kAddressRules[] = {
    {"ipAddress", "IP Address",
     "a unicast IPv4 address such as 10.77.0.11, not the first or last of its subnet"},
    {"subnetMask", "Subnet Mask",
     "a subnet mask of ones then zeros, 128.0.0.0 to 255.255.255.252, such as 255.255.0.0"},
    {"gateway", "Gateway", "an IPv4 address such as 10.77.0.1"},
};

TEST_F(FieldValidationTest, AddressFieldsTurnGreenOrRedAsTheAddressChangeJudgesThem) {
    const struct {
        int field;  // in kAddressRules
        const char* typed;
        bool valid;
    } cases[] = {
        {0, "10.77.0.11", true},   {0, "10.77.0.300", false}, {0, "abc", false},
        {0, "", false},            {0, "255.0.255.0", false}, {0, "127.0.0.1", false},
        {0, "10.77.0.0", false},   {0, "10.77.0.255", false},  // the subnet's first and last
        {0, "10.77.1", true},      // 10.77.0.1, as the node will get it
        {1, "255.255.0.0", true},  {1, "255.0.255.0", false}, {1, "abc", false},
        {1, "", false},            {1, "0.0.0.0", false},     {1, "255.255.255.252", true},
        {1, "255.255.255.254", false},
        {2, "10.77.0.1", true},    {2, "0.0.0.0", true},      {2, "10.77.0.300", false},
        {2, "abc", false},         {2, "", false},
    };
    for (const QString suffix : {"", "Voxir"}) {
        for (const auto& c : cases) {
            const AddressRule& r = kAddressRules[c.field];
            const QString field = r.field + suffix;
            // Restored for every row, since the mask rows type over it and would leave the next
            // address without the subnet its verdict depends on.
            controls.setText("subnetMask" + suffix, "255.255.255.0");  // the address's subnet
            type(field, c.typed);
            const std::string what = field.toStdString() + " '" + c.typed + "'";
            EXPECT_EQ(background(field),
                      c.valid ? FieldValidation::validColour() : FieldValidation::invalidColour())
                << what;
            const QString rule(r.rule);
            // Valid gives "An IPv4 address such as ...", red gives "Gateway: an IPv4 address such
            // as ...". The inner parentheses make a QString first; two plain character pointers
            // cannot be added.
            EXPECT_EQ(w<QLineEdit>(field)->toolTip(),
                      c.valid ? rule.left(1).toUpper() + rule.mid(1) : r.caption + (": " + rule))
                << what;
        }
    }
}

TEST_F(FieldValidationTest, TheMaskJudgesTheAddressAgainAndAFillColoursNeither) {
    for (const QString suffix : {"", "Voxir"}) {
        const QString ip = "ipAddress" + suffix, mask = "subnetMask" + suffix;
        // Taken before anything is typed, as the reference for "not coloured" in the rest of the
        // round.
        const QColor neutral = background(ip);
        const QColor red = FieldValidation::invalidColour(), green = FieldValidation::validColour();
        controls.setText(ip, "10.77.1.0");
        type(mask, "255.255.0.0");
        EXPECT_EQ(background(ip), neutral) << "an address not typed stays as filled while usable";
        type(mask, "255.255.255.0");
        EXPECT_EQ(background(ip), red) << "the new subnet's first address";
        type(mask, "255.255.0.0");
        // Green and not neutral: once the address has been red, putting the mask right leaves it
        // with a verdict, unlike the untouched address above.
        EXPECT_EQ(background(ip), green);
        type(mask, "abc");
        EXPECT_EQ(background(ip), green) << "without a mask there is no subnet to leave";

        // The record of a node opened fills the panel: its values are neither
        // red nor green.
        type(ip, "10.77.0.300");
        // With this the address, the mask ("abc" from above) and the gateway all hold invalid
        // text, so the fill has three red fields to put back.
        type("gateway" + suffix, "abc");
        panels.changes().clearAll();  // as opening a node does
        // The suffix decides which node is built, because each copy of the panel is filled by its
        // own function from its own kind of record.
        const auto n = suffix.isEmpty()
                           ? node(zeph4(3, 2), 4, ExtendedSettings{}.bytes())
                           : node(voxir(3, 0), 1, PixelSettings{}.bytes());
        if (suffix.isEmpty()) {
            panels.fillNetworkTabSettingsNew(*n);
        } else {
            panels.fillVoxirNetworkTab(*n);
        }
        for (const AddressRule& r : kAddressRules) {
            const QString field = r.field + suffix;
            EXPECT_EQ(background(field), neutral) << field.toStdString();
            const QString rule(r.rule);
            // The hint stays after a fill, in its form without the caption, while the numeric
            // fields lose theirs.
            EXPECT_EQ(w<QLineEdit>(field)->toolTip(), rule.left(1).toUpper() + rule.mid(1));
        }
        // Shows that the fill replaced the typed text, and did not merely take the colour away.
        EXPECT_EQ(text(ip), "192.168.1.50");
    }
}

// A red field matters only if the write would carry its value. What is carried depends on the
// panel set and on the node's firmware: the recorder value 30 stops a write to the 3.7 node, but
// not to the 2.9 one. The caller may name the records itself instead, and with none named nothing
// is refused.
TEST_F(FieldValidationTest, ARedFieldRefusesOnlyTheWritesThatTakeItsPanel) {
    using discovery::PanelSet;
    using Record = protocol::SettingsRecordKind;
    // The two nodes are owned here for the whole test; the rows below keep plain pointers from
    // get(), which must not outlive them.
    const auto legacy = node(zeph4(2, 9), 4, settingsReply(SettingsKind::Legacy, "02:7C:4D:00:30:01"));
    const auto current =
        node(zeph4Pro(3, 7), 4, settingsReply(SettingsKind::New, "02:7C:4D:01:00:07"));
    const struct {
        const char* what;
        const char* field;
        const char* text;
        // The panel set being written. A red field of the other set must not refuse it, even where
        // both belong to the same node.
        PanelSet set;
        const protocol::ArtNetNode* node;  // or, without one, the records a packet carries
        panels::PanelBindings::Records records;
        bool refused;
    } cases[] = {
        {"a port, legacy", "universe2Text", "0", PanelSet::Dmx, legacy.get(), {}, true},
        {"the recorder, legacy", "playbackGroupValue", "30", PanelSet::Dmx, legacy.get(), {}, false},
        {"the recorder, current", "playbackGroupValue", "30", PanelSet::Dmx, current.get(), {}, true},
        {"the IGMP period, legacy", "unsolicitedPeriod", "4", PanelSet::Dmx, legacy.get(), {}, false},
        {"the other set's", "pixelCount1", "3000", PanelSet::Dmx, current.get(), {}, false},
        {"port A, legacy", "voxirChannelOffset1", "999", PanelSet::Pixel, legacy.get(), {}, true},
        {"the pixel record, legacy", "pixelCount3", "3000", PanelSet::Pixel, legacy.get(), {}, true},
        {"the pixel recorder, legacy", "playbackGroupValueVoxir", "30", PanelSet::Pixel,
         legacy.get(), {}, false},
        {"the pixel recorder, current", "playbackGroupValueVoxir", "30", PanelSet::Pixel,
         current.get(), {}, true},
        {"the extended record without the pixel record", "pixelCount3", "3000", PanelSet::Pixel,
         nullptr, {Record::SettingsNew}, false},
        {"the extended record, port A", "voxirChannelOffset1", "999", PanelSet::Pixel, nullptr,
         {Record::SettingsNew}, true},
        {"no record", "universe2Text", "0", PanelSet::Dmx, nullptr, {}, false},
        {"the address, current", "ipAddress", "10.77.0.300", PanelSet::Dmx, current.get(), {}, true},
        {"the address, legacy", "ipAddress", "10.77.0.300", PanelSet::Dmx, legacy.get(), {}, true},
        {"the pixel copy's mask, legacy", "subnetMaskVoxir", "", PanelSet::Pixel, legacy.get(), {},
         true},
        {"the pixel copy's gateway, current", "gatewayVoxir", "abc", PanelSet::Pixel, current.get(),
         {}, true},
        {"the other set's mask", "subnetMaskVoxir", "", PanelSet::Dmx, current.get(), {}, false},
    };
    for (const auto& c : cases) {
        type(c.field, c.text);
        // A null node selects the overload that takes records, so an empty list there means a
        // packet that carries none of them.
        const auto refusal = c.node ? panels.invalidEntriesAlert(c.set, *c.node)
                                    : panels.invalidEntriesAlert(c.set, c.records);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.what;
        // Takes the red field away before the next row. Left red, the port of the first row would
        // also refuse the legacy recorder row, which expects no refusal.
        panels.clearPanels();
    }
}

// Excess characters are dropped from the end and the rest kept. The name limits of 17 and 63 leave
// one byte for the terminating zero in Art-Net's 18 and 64 byte name fields.
TEST_F(FieldValidationTest, TextIsCutToTheFieldsMaximum) {
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // These strings have to live as long as the table, which stores only their c_str() pointers.
    const std::string seventy(70, 'x'), sixtyThree(63, 'x');
    const Case cases[] = {
        {"universeFilter3", "123456", "12345"},
        {"playbackGroupValue", "123", "12"},
        {"pixelCount2", "20481", "2048"},
        {"shortName", "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQ"},
        {"longNameVoxir", seventy.c_str(), sixtyThree.c_str()},
    };
    for (const Case& c : cases) {
        type(c.field, c.typed);
        EXPECT_EQ(text(c.field), c.kept) << c.field;
    }
    // The rule sees the text after the cut: 12345 is a valid universe, 123456 would have been red.
    EXPECT_EQ(background("universeFilter3"), FieldValidation::validColour());
    // The displays follow the cut text as well. 12345 - 1 = 12344 = 0x3038, which splits into net
    // 30, sub-net 3 and universe 8.
    EXPECT_EQ(text("filterNet3"), "30");
    EXPECT_EQ(text("filterSubNet3"), "3");
    EXPECT_EQ(text("filterUni3"), "8");
    // Names are never coloured.
    EXPECT_EQ(background("shortName"), background("longName"));
}

// The display shows the universe less one, kept to 15 bits, as a two-digit net and two single hex
// digits. 256 gives 0x00FF, so 00, F, F; 63999 gives 0xF9FE, which loses its top bit and shows as
// 79, F, E; 32769 gives 0x8000 and wraps to zero. Text that is no valid number shows zeros too, so
// "0" does not turn into -1.
TEST_F(FieldValidationTest, UniverseFieldsShowTheirPortAddress) {
    struct Case {
        const char* typed;
        const char *net, *subNet, *uni;
    };
    const Case cases[] = {{"1", "00", "0", "0"},     {"16", "00", "0", "F"},
                          {"256", "00", "F", "F"},   {"32768", "7F", "F", "F"},
                          {"32769", "00", "0", "0"}, {"63999", "79", "F", "E"},
                          {"0", "00", "0", "0"},     {"12a", "00", "0", "0"}};
    for (const Case& c : cases) {
        type("universe2Text", c.typed);
        EXPECT_EQ(text("net2"), c.net) << c.typed;
        EXPECT_EQ(text("subNet2"), c.subNet) << c.typed;
        EXPECT_EQ(text("uni2"), c.uni) << c.typed;
        // The same text goes through the pixel panel's port and the last universe filter, which
        // have displays of their own but must split it alike.
        type("voxirUniverse1Text", c.typed);
        EXPECT_EQ(text("voxirNet1") + text("voxirSubNet1") + text("voxirUni1"),
                  QString(c.net) + c.subNet + c.uni)
            << c.typed;
        type("universeFilter16", c.typed);
        EXPECT_EQ(text("filterNet16") + text("filterSubNet16") + text("filterUni16"),
                  QString(c.net) + c.subNet + c.uni)
            << c.typed;
    }
}

TEST_F(FieldValidationTest, DisplaysIgnoreAnIndexOutsideTheirRange) {
    // Port 1 gets its value before the stray index 5 arrives, so an overwrite would show as 07FF
    // instead of 0123.
    panels.validation().updateArtNetPortAddress(1, 0x123);
    panels.validation().updateArtNetPortAddress(5, 0x7FF);
    panels.validation().updateVoxirArtNetPortAddress(2, 0x7FF);
    panels.validation().updateFilterArtNetPortAddress(17, 0x7FF);
    panels.validation().updateFilterArtNetPortAddress(1, 0x8123);  // masked to 15 bits
    EXPECT_EQ(text("net1") + text("subNet1") + text("uni1"), "0123");
    EXPECT_EQ(text("filterNet1") + text("filterSubNet1") + text("filterUni1"), "0123");
}

// The link works in both directions, but only between outputs 1 and 2, only for their main fields
// and only on this model. The alternate group size, outputs 3 and 4, the plain VoXIR and an empty
// model name all leave the partner alone.
TEST_F(FieldValidationTest, OutputsOneAndTwoOfAVoxir4ProShareTheirSettings) {
    struct Case {
        std::string model;
        const char* typed;
        const char* partner;
        bool copied;
    };
    const Case cases[] = {
        {"VoXIR4 PRO", "pixelCount2", "pixelCount1", true},
        {"VoXIR4 PRO", "nullPixels1", "nullPixels2", true},
        {"VoXIR4 PRO", "pixelGroupSize2", "pixelGroupSize1", true},
        {"VoXIR4 PRO", "pixelGroupSize2Alt", "pixelGroupSize1Alt", false},
        {"VoXIR4 PRO", "pixelCount3", "pixelCount4", false},
        {"VoXIR", "pixelCount2", "pixelCount1", false},
        {"", "pixelCount2", "pixelCount1", false},
    };
    for (const Case& c : cases) {
        // Set before typing, because the link depends on the model selected at that moment.
        selectedModel = c.model;
        // A known text that differs from the typed "7", put in without a check so that the
        // partner's colour stays as it was.
        controls.setText(c.partner, "1");
        // Rows reuse partners: pixelCount1 is already green from the first row when the VoXIR row
        // comes to it. The comparison is therefore with the colour just before typing and not with
        // the neutral one.
        const QColor before = background(c.partner);
        type(c.typed, "7");
        EXPECT_EQ(text(c.partner), c.copied ? "7" : "1") << c.model << " " << c.typed;
        // A copied text is coloured as if typed there; a field not copied keeps its colour.
        EXPECT_EQ(background(c.partner), c.copied ? FieldValidation::validColour() : before)
            << c.typed;
    }

    // The partner follows red and green, with the tooltip of its own rule.
    panels.clearPanels();
    selectedModel = "VoXIR4 PRO";
    type("pixelCount2", "3000");
    EXPECT_EQ(background("pixelCount1"), FieldValidation::invalidColour());
    // 3000 was typed into output 2, yet this tooltip names output 1: the partner is judged by its
    // own rule and does not borrow the other's message.
    EXPECT_EQ(w<QLineEdit>("pixelCount1")->toolTip(), "Output 1 pixel count: 0 to 2048");
    type("pixelCount1", "3000");
    // The correction comes from the other side than the last wrong entry, and still has to clear
    // both fields.
    type("pixelCount2", "100");
    EXPECT_EQ(text("pixelCount1"), "100");
    EXPECT_EQ(background("pixelCount1"), FieldValidation::validColour());
    EXPECT_EQ(w<QLineEdit>("pixelCount1")->toolTip(), "");
    // Neither of the linked fields may stay red behind the other, or the pixel record could not be
    // written even though both texts are valid.
    EXPECT_FALSE(panels.invalidEntriesAlert(discovery::PanelSet::Pixel,
                                            {protocol::SettingsRecordKind::Voxir}));
}

TEST_F(FieldValidationTest, TextSetFromCodeIsNotChecked) {
    const QColor neutral = background("universe1Text");
    // Typed, the "0" would turn red and the "123" would be cut to "12"; set from code, both stay
    // as given.
    controls.setText("universe1Text", "0");
    controls.setText("playbackGroupValue", "123");
    EXPECT_EQ(background("universe1Text"), neutral);
    EXPECT_EQ(text("playbackGroupValue"), "123");
}

}  // namespace
}  // namespace zeph::testing
