// The recorder and clock options panel, both copies: fill, collect with its
// substitutions, trigger-source exclusivity, daylight-saving display and the
// clock pop-ups' item lists.

#include "PanelFixture.h"

namespace zeph::testing {
namespace {

// Each test builds a settings record, fills the panels from it through a node, then reads or
// operates the widgets by outlet name. A plain name addresses the first copy of the panel, the
// same name with "Voxir" appended addresses the second.
class RecorderOptionsTest : public PanelFixture {
protected:
    // The caller owns the node. Tests that only look at the panel drop the result, which destroys
    // the node at the end of that statement, so their later clicks and checks run without it.
    std::unique_ptr<protocol::ArtNetNode> filled(const ExtendedSettings& s = {}) {
        auto n = node(zeph4Pro(3, 7), 4, s.bytes());
        fillExtended(*n);
        return n;
    }
    QStringList titles(const QString& popUp) {
        QStringList list;
        auto* box = w<QComboBox>(popUp);
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    }
    // The title must match exactly. One that is not in the list gives 0, because findText returns
    // -1 and the invalid QVariant for that index converts to 0.
    int tagOf(const QString& popUp, const QString& title) {
        auto* box = w<QComboBox>(popUp);
        return box->itemData(box->findText(title)).toInt();
    }
};

TEST_F(RecorderOptionsTest, BothCopiesShowTheRecord) {
    ExtendedSettings s;
    s.rpOptions = 0x0001 | 0x4000;   // playback enable, multicast output
    s.rpOptions2 = 0x0008 | 0x0020;  // US date, DST by month day
    s.tftpClientIp = "192.168.1.10";
    // Universes are stored zero-based and shown one-based, so 4 reads "5" below, while the trigger
    // channel 17 is shown as stored.
    s.playbackTriggerUniverse = 4;
    s.triggerChannel = 17;
    s.timeZoneOffset = 1;
    // The order is month, month day, week day, week number, hour. The month and week day count
    // from 0 (2 is March, 0 is Sunday), the week number from 1 (2 is Second).
    s.dstBegin = {2, 14, 0, 2, 2};
    filled(s);
    for (const QString suffix : {"", "Voxir"}) {
        EXPECT_TRUE(on("playbackEnable" + suffix));
        EXPECT_TRUE(on("networkPlayback" + suffix));
        EXPECT_FALSE(on("recordEnable" + suffix));
        EXPECT_TRUE(on("usDateFormat" + suffix));
        EXPECT_TRUE(on("dstSpecifiedDate" + suffix));
        EXPECT_FALSE(on("dstRecurringWeek" + suffix));
        EXPECT_EQ(text("tftpClientIP" + suffix), "192.168.1.10");
        EXPECT_EQ(text("playbackTriggerUniverseValue" + suffix), "5");
        EXPECT_EQ(text("recordTriggerChannelValue" + suffix), "17");
        EXPECT_EQ(text("timeZone" + suffix), "UTC+01:00");
        EXPECT_EQ(text("dstBeginMonth" + suffix), "March");
        EXPECT_EQ(text("dstBeginMonthDay" + suffix), "14");
        // The week pop-ups take their bytes from the record even though the month-day rule is
        // selected.
        EXPECT_EQ(text("dstBeginWeekNumber" + suffix), "Second");
        EXPECT_EQ(text("dstBeginWeekDay" + suffix), "Sunday");
        EXPECT_EQ(text("dstBeginHour" + suffix), "02:00");
    }
}

TEST_F(RecorderOptionsTest, NumberFieldsOutOfRangeAreWrittenAsTheirSubstitutes) {
    struct Case {
        const char* field;
        const char* typed;
        // A pointer to the getter lets one loop check fields that are read through different
        // methods.
        int (protocol::ArtNetNode::*get)() const;
        int stored;
    };
    using N = protocol::ArtNetNode;
    // Universes lose one on the way in: "63999" is stored as 63998, and "64000" is past the end
    // and becomes 0. A group outside 0 to 24 becomes 0, a channel outside 1 to 512 becomes 1. The
    // poll interval has no substitute here but keeps its low byte, so 300 is stored as 44.
    const Case cases[] = {
        {"recordTriggerUniverseValue", "1", &N::GetSettingsNewTriggerUniverse, 0},
        {"recordTriggerUniverseValue", "63999", &N::GetSettingsNewTriggerUniverse, 63998},
        {"recordTriggerUniverseValue", "64000", &N::GetSettingsNewTriggerUniverse, 0},
        {"playbackTriggerUniverseValue", "-3", &N::GetSettingsNewPlaybackTriggerUniverse, 0},
        {"playbackTriggerUniverseValue", "", &N::GetSettingsNewPlaybackTriggerUniverse, 0},
        {"playbackGroupValue", "24", &N::GetSettingsNewPlaybackGroup, 24},
        {"playbackGroupValue", "25", &N::GetSettingsNewPlaybackGroup, 0},
        {"playbackGroupValue", "-1", &N::GetSettingsNewPlaybackGroup, 0},
        {"playbackMasterLevelChannelValue", "512", &N::GetSettingsNewMasterLevelChannel, 512},
        {"playbackMasterLevelChannelValue", "0", &N::GetSettingsNewMasterLevelChannel, 1},
        {"recordTriggerChannelValue", "513", &N::GetSettingsNewTriggerChannel, 1},
        {"ntpPollInterval", "300", &N::GetSettingsNewNTPPollInterval, 300 & 0xFF},
    };
    auto n = filled();
    // The panel is not refilled between cases, so earlier fields keep what was typed. Each check
    // therefore reads only the getter of its own field.
    for (const Case& c : cases) {
        type(c.field, c.typed);
        panels.updateNodeObjectNew(n.get());
        // The node is dereferenced first because unique_ptr has no ->* operator.
        EXPECT_EQ(((*n).*c.get)(), c.stored) << c.field << " " << c.typed;
    }
}

TEST_F(RecorderOptionsTest, EditsReachTheRecordAndTheOtherCopyIsNotRead) {
    auto n = filled();
    click("recordEnable");
    click("skipScript");
    click("dstSpecifiedDate");
    type("ntpServerIP", "10.0.0.1");
    type("tftpClientIP", "not an address");
    // The offset is stored as a two's complement byte: -5 becomes 256 - 5 = 251, which is 0xFB.
    w<QComboBox>("timeZone")->setCurrentIndex(w<QComboBox>("timeZone")->findText("UTC-05:00"));
    w<QComboBox>("dstEndHour")->setCurrentIndex(3);
    // This edit goes to the second copy only, so the update below must leave playback enable off.
    click("playbackEnableVoxir");
    panels.updateNodeObjectNew(n.get());
    EXPECT_TRUE(n->GetSettingsNewRPOptionsRecordEnable());
    EXPECT_TRUE(n->GetSettingsNewRPOptions2ExternalTriggerSkipScript());
    EXPECT_TRUE(n->GetSettingsNewRPOptions2DSTSpecifiedMonthDay());
    EXPECT_EQ(n->GetSettingsNewNTPServerIP(), "10.0.0.1");
    EXPECT_EQ(n->GetSettingsNewTftpClientIP(), "0.0.0.0");
    EXPECT_EQ(n->GetSettingsNewTimeZoneOffset(), 0xFB);
    EXPECT_EQ(n->GetSettingsNewDSTEndHour(), 3);
    EXPECT_FALSE(n->GetSettingsNewRPOptionsPlaybackEnable());

    // Collecting from the second copy directly shows that its click was held there all along. It
    // has to follow the check above, since it writes into the same node.
    panels.recorderVoxir().collect(*n);
    EXPECT_TRUE(n->GetSettingsNewRPOptionsPlaybackEnable());
}

TEST_F(RecorderOptionsTest, TickingOneTriggerSourceClearsTheOtherTwo) {
    ExtendedSettings s;
    s.rpOptions = 0x0020 | 0x0200;  // external trigger and playback trigger universe
    s.rpOptions2 = 0x0001;          // control by external trigger
    filled(s);
    for (const QString suffix : {"", "Voxir"}) {
        // The fill shows what the record holds, several boxes included.
        EXPECT_TRUE(on("zEPHTrigger" + suffix));
        EXPECT_TRUE(on("zEPHControl" + suffix));
        EXPECT_TRUE(on("playbackTriggerUniverse" + suffix));
    }
    click("zEPHControl");  // off: nothing else changes
    EXPECT_TRUE(on("zEPHTrigger"));
    // The exclusivity acts on a click that ticks a box, not on the fill or on a click that unticks
    // one.
    click("zEPHControl");  // on: the other two are cleared
    EXPECT_TRUE(on("zEPHControl"));
    EXPECT_FALSE(on("zEPHTrigger"));
    EXPECT_FALSE(on("playbackTriggerUniverse"));
    click("zEPHControl");
    EXPECT_FALSE(on("zEPHControl"));
    // All three boxes are off at this point, so this tick leaves the playback trigger universe as
    // the only source.
    click("playbackTriggerUniverse");
    EXPECT_FALSE(on("zEPHTrigger"));
    // The twin copy is a copy of its own.
    EXPECT_TRUE(on("zEPHTriggerVoxir"));
    // The first click unticks the box and the second ticks it again, which clears the other two in
    // this copy. The first copy keeps the playback trigger universe ticked above.
    click("zEPHTriggerVoxir");
    click("zEPHTriggerVoxir");
    EXPECT_FALSE(on("zEPHControlVoxir"));
    EXPECT_TRUE(on("playbackTriggerUniverse"));
}

TEST_F(RecorderOptionsTest, DaylightSavingRuleShowsItsPopUps) {
    filled();  // recurring week
    const QStringList week{"dstBeginWeekNumber", "dstBeginWeekDay", "dstEndWeekNumber",
                           "dstEndWeekDay", "dstWeekLabel", "dstDayLabel"};
    const QStringList monthDay{"dstBeginMonthDay", "dstEndMonthDay", "dstMonthDayLabel"};
    // Each call checks both directions: the pop-ups of the chosen rule are shown and those of the
    // other are hidden. Month and hour belong to both rules and stay visible.
    auto expectRule = [&](bool specified, const QString& suffix) {
        for (const QString& name : week) EXPECT_EQ(shown(name + suffix), !specified) << name.toStdString();
        for (const QString& name : monthDay) EXPECT_EQ(shown(name + suffix), specified) << name.toStdString();
        EXPECT_TRUE(shown("dstBeginMonth" + suffix));
        EXPECT_TRUE(shown("dstEndHour" + suffix));
    };
    expectRule(false, "");
    click("dstSpecifiedDate");
    expectRule(true, "");
    // The click above was in the first copy, so the second still shows the recurring week.
    expectRule(false, "Voxir");
    click("dstRecurringWeek");
    expectRule(false, "");
}

TEST_F(RecorderOptionsTest, ClockPopUpsCarryTheStoredBytesAsTags) {
    // No record is filled in this test, so the lists must already be complete without one.
    EXPECT_EQ(titles("dstBeginMonth").size(), 12);
    EXPECT_EQ(tagOf("dstBeginMonth", "January"), 0);
    EXPECT_EQ(tagOf("dstEndMonth", "November"), 10);
    EXPECT_EQ(titles("dstBeginWeekNumber"),
              (QStringList{"First", "Second", "Third", "Fourth", "Last"}));
    // Week numbers start at 1, so the fifth item has tag 5, whereas November, the eleventh month,
    // has tag 10.
    EXPECT_EQ(tagOf("dstBeginWeekNumber", "Last"), 5);
    EXPECT_EQ(tagOf("dstEndWeekDay", "Saturday"), 6);
    EXPECT_EQ(titles("dstEndMonthDay").size(), 31);
    EXPECT_EQ(tagOf("dstEndMonthDay", "31"), 31);
    EXPECT_EQ(titles("dstBeginHourVoxir").size(), 24);
    EXPECT_EQ(tagOf("dstBeginHour", "23:00"), 23);
    EXPECT_EQ(tagOf("timeZone", "UTC"), 0);
    // Negative offsets carry their unsigned byte: 256 - 12 = 244, which is 0xF4.
    EXPECT_EQ(tagOf("timeZone", "UTC-12:00"), 0xF4);
    EXPECT_EQ(tagOf("timeZoneVoxir", "UTC+14:00"), 14);
}

TEST_F(RecorderOptionsTest, UnknownItemLastsUntilTheNextFill) {
    ExtendedSettings s;
    s.timeZoneOffset = 0x40;
    filled(s);
    EXPECT_EQ(text("timeZone"), "Unknown (0x40)");
    // This count includes the extra item that the fill added for 0x40.
    const int items = w<QComboBox>("timeZone")->count();
    filled();
    EXPECT_EQ(text("timeZone"), "UTC");
    // One item fewer means the unknown entry was removed, so such entries do not pile up from node
    // to node.
    EXPECT_EQ(w<QComboBox>("timeZone")->count(), items - 1);
}

}  // namespace
}  // namespace zeph::testing
