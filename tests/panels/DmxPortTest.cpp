// The DMX port panels: fills, port-mode rule, value texts, step buttons,
// full-frame mirror, threshold pair, views and the collect substitutions.

#include "PanelFixture.h"

namespace zeph::testing {
namespace {

// Builds settings records in memory, loads them into the DMX port widgets, works those widgets as
// a user would, and reads the outcome from the widgets or from the node. Data runs in a loop: a
// settings struct becomes bytes, node() turns them into an ArtNetNode, a fill copies the node to
// the widgets, and updateNodeObjectNew or updateNodeObject collects the widgets back into it. A
// collect therefore needs a fill before it, or the widgets hold something else. Indexes differ by
// one: s.ports[1] is the port that widget names and getters call 2.
class DmxPortTest : public PanelFixture {
protected:
    // The caller owns the node. Several tests drop the result at once, so the node is gone before
    // they click or type: the controls have to work from the widgets alone. Tests that collect
    // afterwards must keep the pointer.
    std::unique_ptr<protocol::ArtNetNode> extended(const ExtendedSettings& s,
                                                   PollReply reply = zeph4Pro(3, 7), int ports = 4) {
        auto n = node(reply, ports, s.bytes());
        fillExtended(*n);
        return n;
    }
};

TEST_F(DmxPortTest, ViewsFollowTheNumberOfPortsAndTheModel) {
    struct Case {
        PollReply reply;
        int ports;
        bool portA;
    };
    // The two models with one port differ only in port A, so that view depends on the model and
    // not on the port count. The row with 0 ports expects no numbered view at all.
    for (const Case& c : {Case{zeph4Pro(3, 7), 2, false}, Case{zeph4Pro(3, 7), 0, false},
                          Case{voxir4Pro(3, 7), 1, true}, Case{voxir(3, 7), 1, false}}) {
        // Hiding all four first means that a view found shown was shown by this fill and not left
        // over from the case before.
        for (int p = 1; p <= 4; ++p) controls.setShown(QStringLiteral("port%1View").arg(p), false);
        extended(ExtendedSettings{}, c.reply, c.ports);
        for (int p = 1; p <= 4; ++p) {
            EXPECT_EQ(shown(QStringLiteral("port%1View").arg(p)), p <= c.ports)
                << c.ports << " ports, port " << p;
        }
        EXPECT_EQ(shown("voxirPort1View"), c.portA) << c.reply.mac.toStdString();
        EXPECT_TRUE(shown("recorderView"));
        EXPECT_TRUE(shown("controlsView"));
    }
}

// The recorder and controls views belong to the extended fill only, while the port views are
// shared, so port 4 must still appear for a legacy node.
TEST_F(DmxPortTest, LegacyFillHidesTheRecorder) {
    auto n = node(zeph4(2, 9), 4, LegacySettings{}.bytes());
    fillLegacy(*n);
    EXPECT_FALSE(shown("recorderView"));
    EXPECT_FALSE(shown("controlsView"));
    EXPECT_TRUE(shown("port4View"));
}

TEST_F(DmxPortTest, SacnPriorityAbove200BecomesOneHundred) {
    ExtendedSettings s;
    // Entry 1 is port 2. The leading 2 selects sACN input, and in that mode the discovery slot,
    // here 250, is read as a priority.
    s.ports[1] = {2, 0, 3, 250, 40, 0, "10.0.0.5", 0};
    auto n = extended(s);

    // Not a clamp: 250 lies above the limit of 200 and becomes 100, where a clamp would have given
    // 200.
    EXPECT_EQ(slider("rdmDiscoveryPeriod2")->value(), 100);
    EXPECT_EQ(slider("rdmDiscoveryPeriod2")->maximum(), 200);
    EXPECT_EQ(text("rdmDiscoveryPeriod2Label"), "sACN Priority:");
    EXPECT_EQ(text("rdmDiscoveryPeriod2Value"), "100");
    EXPECT_EQ(text("dmxOutRdmSettings2"), "DMX-IN sACN Priority");
    for (const char* spacing : {"rdmPacketSpacing2", "rdmPacketSpacing2Label", "rdmPacketSpacing2Value"})
        EXPECT_FALSE(shown(spacing)) << spacing;
    // Collecting without an edit writes the substitute, so the 250 in the node is replaced by what
    // the slider shows.
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(n->GetSettingsNewRdmDiscoveryPeriod(2), 100);

    // To DMX output: the period keeps its value under the wider maximum.
    click("portModeOut2");
    // The same slider serves two meanings. Leaving sACN input widens its range from 200 to 600 and
    // swaps the label and the unit, so 100 turns into "100s" without the value moving.
    EXPECT_EQ(slider("rdmDiscoveryPeriod2")->maximum(), 600);
    EXPECT_EQ(slider("rdmDiscoveryPeriod2")->value(), 100);
    EXPECT_EQ(text("rdmDiscoveryPeriod2Value"), "100s");
    EXPECT_EQ(text("rdmDiscoveryPeriod2Label"), "Discovery Period:");
    EXPECT_EQ(text("dmxOutRdmSettings2"), "DMX-OUT RDM Settings");
    EXPECT_TRUE(shown("rdmPacketSpacing2"));
    EXPECT_FALSE(shown("unicastIP2"));
    EXPECT_FALSE(shown("unicastIP2Label"));
    // The unicast address belongs to the input side: it is hidden for DMX output and must return
    // for Art-Net input.
    click("portModeArtnetIn2");
    EXPECT_TRUE(shown("unicastIP2"));
}

TEST_F(DmxPortTest, DiscoveryPeriodAboveTheMaximumIsKept) {
    ExtendedSettings s;
    // 900 is above the 600 that DMX output normally allows. Qt keeps a slider's value inside its
    // range, so the fill has to widen the range before 900 can be held.
    s.ports[0].discovery = 900;
    auto n = extended(s);
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 900);
    // A mode change sets the range again, and a maximum put back to 600 here would cut the value
    // without a word. Unlike the sACN priority, a long period is not replaced.
    click("portModeArtnetIn1");
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 900);
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(n->GetSettingsNewRdmDiscoveryPeriod(1), 900);
}

TEST_F(DmxPortTest, StepButtonsStopAtTheSliderLimits) {
    ExtendedSettings s;
    // Port 1 starts at the upper limit and port 3 at the lower, so one press each way shows both
    // the stop and the step of one: 600 stays 600, then 599; 0 stays 0, then 1.
    s.ports[0].discovery = 600;
    s.ports[2].discovery = 0;
    extended(s);
    click("rdmDiscoveryPeriod1Plus");
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 600);
    click("rdmDiscoveryPeriod1Minus");
    EXPECT_EQ(slider("rdmDiscoveryPeriod1")->value(), 599);
    EXPECT_EQ(text("rdmDiscoveryPeriod1Value"), "599s");
    click("rdmDiscoveryPeriod3Minus");
    EXPECT_EQ(slider("rdmDiscoveryPeriod3")->value(), 0);
    click("rdmDiscoveryPeriod3Plus");
    EXPECT_EQ(text("rdmDiscoveryPeriod3Value"), "1s");
}

TEST_F(DmxPortTest, ValueTextsFollowTheirSliders) {
    ExtendedSettings s;
    // The third number is the packet spacing in steps of 0.05 s, shown with two decimals: 1 gives
    // 0.05s, 20 gives 1.00s and 3 gives 0.15s. The fifth is the update rate in Hz.
    s.ports[0] = {1, 0, 1, 10, 40, 0, "0.0.0.0", 0};
    s.ports[1] = {1, 0, 20, 10, 44, 0, "0.0.0.0", 0};
    s.ports[2] = {1, 0, 3, 10, 1, 0, "0.0.0.0", 0};
    extended(s);
    EXPECT_EQ(text("rdmPacketSpacing1Value"), "0.05s");
    EXPECT_EQ(text("rdmPacketSpacing2Value"), "1.00s");
    EXPECT_EQ(text("rdmPacketSpacing3Value"), "0.15s");
    EXPECT_EQ(text("updateRate1Value"), "40Hz");
    EXPECT_EQ(text("updateRate2Value"), "44Hz");
    // The texts above come from the fill; this one must come from the slider's own change. Port 3
    // starts at rate 1, so 25 is a real change and Qt emits the signal.
    slider("updateRate3")->setValue(25);
    EXPECT_EQ(text("updateRate3Value"), "25Hz");
}

TEST_F(DmxPortTest, ThresholdSliderAndFieldFollowEachOther) {
    ExtendedSettings s;
    s.threshold = 7;
    extended(s, voxir4Pro(3, 7), 1);
    // One stored threshold fills two separate slider and field pairs, the DMX one and the one for
    // port A.
    EXPECT_EQ(text("artnetBroadcastThreshold1Value"), "7");
    EXPECT_EQ(text("voxirArtnetBroadcastThreshold1Value"), "7");

    slider("artnetBroadcastThreshold1")->setValue(25);
    EXPECT_EQ(text("artnetBroadcastThreshold1Value"), "25");
    type("artnetBroadcastThreshold1Value", "60");
    // The typed number is confirmed with Return before the slider is checked for 60.
    QTest::keyClick(w<QLineEdit>("artnetBroadcastThreshold1Value"), Qt::Key_Return);
    EXPECT_EQ(slider("artnetBroadcastThreshold1")->value(), 60);

    slider("voxirArtnetBroadcastThreshold1")->setValue(30);
    EXPECT_EQ(text("voxirArtnetBroadcastThreshold1Value"), "30");
    // The pairs share only their source. Moving the port A slider to 30 leaves the DMX slider at
    // the 60 typed before.
    EXPECT_EQ(slider("artnetBroadcastThreshold1")->value(), 60);
}

TEST_F(DmxPortTest, FullFrameBoxesMirrorEachOtherAndTheOutputBoxIsWritten) {
    auto n = extended(ExtendedSettings{});
    click("dmxInFullFrame2");
    EXPECT_TRUE(on("dmxOutFullFrame2"));
    panels.updateNodeObjectNew(n.get());
    EXPECT_TRUE(n->GetSettingsNewFullFrame(2));
    // The mirror also works from output to input, so either box can undo what the other one set.
    click("dmxOutFullFrame2");
    EXPECT_FALSE(on("dmxInFullFrame2"));
}

TEST_F(DmxPortTest, UniverseShowsOneBasedWithItsPortAddressAndNeutralBackground) {
    struct Case {
        int stored;
        const char *net, *subNet, *uni;
    };
    // The number shown is the stored one plus 1, but the address parts come from the stored one.
    // 255 is 0x00FF, giving net 00, subnet F, universe F; 4096 is 0x1000, giving net 10; 32768 is
    // 0x8000, whose top bit lies outside the 15-bit address, leaving zeros.
    const Case cases[] = {{0, "00", "0", "0"}, {255, "00", "F", "F"}, {4096, "10", "0", "0"},
                          {32768, "00", "0", "0"}};
    type("universe3Text", "0");  // paints the field red
    for (const Case& c : cases) {
        ExtendedSettings s;
        s.ports[2].universe = c.stored;
        extended(s);
        EXPECT_EQ(text("universe3Text"), QString::number(c.stored + 1));
        EXPECT_EQ(text("net3"), c.net) << c.stored;
        EXPECT_EQ(text("subNet3"), c.subNet) << c.stored;
        EXPECT_EQ(text("uni3"), c.uni) << c.stored;
        // Port 1 is not typed into here, so its background serves as the neutral reference that
        // the fill must restore on port 3.
        EXPECT_EQ(background("universe3Text"), background("universe1Text"));
    }
}

TEST_F(DmxPortTest, UniverseAndChannelOffsetOutOfRangeAreWrittenAsTheirSubstitutes) {
    struct Case {
        const char* universe;
        int storedUniverse;
        const char* offset;
        int storedOffset;
    };
    // Universes are stored one lower, so 63999 becomes 63998, and 0, 64000 or empty text becomes
    // 0. Leading digits count: "12a" is read as 12 and stored as 11. Offsets are stored as typed,
    // but 512 and -5 become 1 while empty text becomes 0. The collect itself does not refuse such
    // text; invalidEntriesAlert is the separate check for that.
    const Case cases[] = {
        {"1", 0, "0", 0},        {"63999", 63998, "511", 511}, {"64000", 0, "512", 1},
        {"0", 0, "-5", 1},       {"", 0, "", 0},               {"12a", 11, "7x", 7},
        {"99999999", 0, "3", 3},
    };
    for (bool legacy : {false, true}) {
        for (const Case& c : cases) {
            // A new node for each case keeps a value collected earlier from passing as this one's
            // result.
            auto n = legacy ? node(zeph4(2, 9), 4, LegacySettings{}.bytes())
                            : node(zeph4Pro(3, 7), 4, ExtendedSettings{}.bytes());
            legacy ? fillLegacy(*n) : fillExtended(*n);
            type("universe4Text", c.universe);
            type("channelOffset4", c.offset);
            // Only the universe is checked for the legacy record, as the channel offset is an
            // extended-only control that the legacy fill does not touch.
            if (legacy) {
                panels.updateNodeObject(n.get());
                EXPECT_EQ(n->GetUniverse(4), c.storedUniverse) << c.universe;
            } else {
                panels.updateNodeObjectNew(n.get());
                EXPECT_EQ(n->GetSettingsNewUniverse(4), c.storedUniverse) << c.universe;
                EXPECT_EQ(n->GetSettingsNewChannelOffset(4), c.storedOffset) << c.offset;
            }
        }
    }
}

TEST_F(DmxPortTest, UnicastTextThatIsNoAddressLeavesTheStoredAddress) {
    ExtendedSettings s;
    s.ports[0].singleIp = "10.0.0.99";
    auto n = extended(s);
    EXPECT_EQ(text("unicastIP1"), "10.0.0.99");
    // The last part, 300, does not fit a byte. Where a bad universe gets a substitute, a bad
    // address is skipped and the node keeps what it had, so a half-typed address cannot replace a
    // good one.
    type("unicastIP1", "10.0.0.300");
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(n->GetSettingsNewSingleIP(1), "10.0.0.99");
    type("unicastIP1", "10.0.0.42");
    panels.updateNodeObjectNew(n.get());
    EXPECT_EQ(n->GetSettingsNewSingleIP(1), "10.0.0.42");
}

TEST_F(DmxPortTest, EditedPortControlsReachTheExtendedRecord) {
    auto n = extended(ExtendedSettings{});
    // The mode is chosen before the sliders are moved because it sets the range of the discovery
    // slider. The 120 set below fits under the sACN limit of 200 and is kept.
    click("portModeSACNIn3");
    click("mergeModeLtp3");
    click("mergeModeTimeoutAll3");
    click("recallSnapshot3");
    click("outputsFull3");
    slider("rdmDiscoveryPeriod3")->setValue(120);
    slider("rdmPacketSpacing3")->setValue(6);
    slider("updateRate3")->setValue(30);
    panels.updateNodeObjectNew(n.get());
    EXPECT_TRUE(n->GetSettingsNewPortModeSACNIn(3));
    EXPECT_TRUE(n->GetSettingsNewMergeModeLtp(3));
    EXPECT_TRUE(n->GetSettingsNewMergeModeTimeoutAll(3));
    EXPECT_TRUE(n->GetSettingsNewRecallSnapshot(3));
    EXPECT_TRUE(n->GetSettingsNewFailSafeFull(3));
    EXPECT_EQ(n->GetSettingsNewRdmDiscoveryPeriod(3), 120);
    EXPECT_EQ(n->GetSettingsNewRdmPacketSpacing(3), 6);
    EXPECT_EQ(n->GetSettingsNewUpdateRate(3), 30);
    // Port 3 only.
    EXPECT_TRUE(n->GetSettingsNewPortModeOut(2));
    // Ports 2 and 4 are the neighbours of the edited port, so a collect that is off by one would
    // show up here.
    EXPECT_FALSE(n->GetSettingsNewMergeModeLtp(4));
}

TEST_F(DmxPortTest, LegacyFillLeavesTheExtendedOnlyControlsAlone) {
    ExtendedSettings s;
    s.ports[0].channelOffset = 77;
    s.ports[0].singleIp = "10.9.9.9";
    // The extended fill has to come first: it puts in the values that the legacy fill must neither
    // overwrite nor clear. After a switch to a legacy node these fields still show the previous
    // node's text.
    extended(s);
    auto n = node(zeph4(2, 9), 4, LegacySettings{}.bytes());
    fillLegacy(*n);
    EXPECT_EQ(text("channelOffset1"), "77");
    EXPECT_EQ(text("unicastIP1"), "10.9.9.9");
}

}  // namespace
}  // namespace zeph::testing
