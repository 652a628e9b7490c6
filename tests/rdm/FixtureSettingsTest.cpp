// Changes to one fixture: every SET followed by the GET that reads it back,
// and the outcome the status line shows for each.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "FakeFixtures.h"
#include "rdm/FixtureSettings.h"

namespace zeph::testing {
namespace {

using protocol::RdmPid;
using protocol::RdmUid;
using rdm::FixtureSettings;

const RdmUid kWash{0x7FF1, 0x201};
const rdm::FixturePlace kPlace{kNodeIp, 1};

// The wash exists twice, as the fake's fixture and as the store's record, and both start from the
// same values so that a difference afterwards comes from the settings under test. Members are
// built in declaration order: settings needs wire and store, and done needs settings.
class FixtureSettingsTest : public ::testing::Test {
protected:
    FixtureSettingsTest() {
        FakeFixture wash{kWash};
        wash.label = "Wash 1";
        wash.startAddress = 1;
        fixtures.plug(kNodeIp, 1, kPortAddress1, {wash});
        // The table has to come first: the store takes updates only for fixtures listed in one,
        // and find() would have no record to copy.
        store.setTable(kPlace, QStringLiteral("FOH Bridge"), kPortAddress1, {kWash});
        rdm::FixtureRecord record = *store.find(kPlace, kWash);
        record.label = QStringLiteral("Wash 1");
        record.info = protocol::RdmDeviceInfo{};
        record.info->dmxStartAddress = 1;
        record.info->dmxFootprint = 8;
        record.info->currentPersonality = 1;
        record.info->personalityCount = 2;
        store.update(record);
    }
    // Looked up on each call, so an expectation sees what the store holds at that moment.
    const rdm::FixtureRecord& wash() { return *store.find(kPlace, kWash); }
    // Waiting runs the event loop, which also drives the fake's answers. The signal is taken out
    // of the spy, so the next call waits for the next outcome; after a timeout the empty string
    // makes the caller's comparison fail as well.
    QString outcome() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !done.isEmpty(); }, 5000));
        return done.isEmpty() ? QString() : done.takeFirst()[2].toString();
    }

    RdmWire wire;
    FakeFixtures fixtures{[this] { return &wire.link; }};
    rdm::FixtureStore store;
    FixtureSettings settings{wire.sessions, store};
    QSignalSpy done{&settings, &FixtureSettings::finished};
};

TEST_F(FixtureSettingsTest, EachChangeIsReadBackAndConfirmedInOrder) {
    settings.apply(wash(), {2, 20, QStringLiteral("Wash FOH")});
    EXPECT_EQ(
        outcome(),
        "Wash 1 (7FF1:00000201): DMX personality 2 confirmed; DMX start address 20 confirmed; "
        "device label \"Wash FOH\" confirmed");
    // Seven requests, 3 + 2 + 2: the personality is read back through DEVICE_INFO and its
    // description, the other two through their own PID, which therefore appears twice.
    EXPECT_EQ(
        fixtures.asked[kWash],
        (std::vector<RdmPid>{RdmPid::DmxPersonality, RdmPid::DeviceInfo,
                             RdmPid::DmxPersonalityDescription, RdmPid::DmxStartAddress,
                             RdmPid::DmxStartAddress, RdmPid::DeviceLabel, RdmPid::DeviceLabel}));
    EXPECT_EQ(fixtures.fixture(kWash)->startAddress, 20);
    // The store holds what the read-backs told.
    EXPECT_EQ(wash().label, "Wash FOH");
    EXPECT_EQ(wash().startAddress(), 20);
    // Personality 2 has 4 slots, so the footprint of 8 set up in the constructor has been
    // replaced.
    EXPECT_EQ(wash().footprint(), 4);
    EXPECT_EQ(wash().personality, "4ch RGBW");

    settings.identify(wash(), true);
    // The text now opens with the new label, because the name comes from the updated record.
    EXPECT_EQ(outcome(), "Wash FOH (7FF1:00000201): identify on confirmed");
    EXPECT_EQ(wash().identifying, true);
}

TEST_F(FixtureSettingsTest, ARefusalNamesItsReasonAndStopsTheLaterChanges) {
    fixtures.nackSets = protocol::RdmNackReason::WriteProtect;
    settings.apply(wash(), {std::nullopt, 20, QStringLiteral("Wash FOH")});
    EXPECT_EQ(outcome(),
              "Wash 1 (7FF1:00000201): DMX start address 20 refused: NR_WRITE_PROTECT; "
              "the other changes were not sent");
    // The refused SET is the only request: no read-back follows it and the label is not tried.
    EXPECT_EQ(fixtures.asked[kWash], std::vector<RdmPid>{RdmPid::DmxStartAddress});
}

TEST_F(FixtureSettingsTest, AChangeWithoutAnswerOrNotTakenSaysSo) {
    fixtures.silentFixtures.insert(kWash);
    settings.apply(wash(), {std::nullopt, 20, std::nullopt});
    EXPECT_EQ(outcome(), "Wash 1 (7FF1:00000201): DMX start address 20: no answer");

    fixtures.silentFixtures.clear();
    // The fixture still reports 1 below, since the SET to 20 was dropped while it was silent and
    // this one is ACKed without being stored.
    fixtures.ignoreSets = true;
    settings.apply(wash(), {std::nullopt, 30, std::nullopt});
    EXPECT_EQ(outcome(),
              "Wash 1 (7FF1:00000201): DMX start address 30 not confirmed: the fixture reports 1");

    // A value the standard does not allow is never sent.
    settings.apply(wash(), {std::nullopt, 513, std::nullopt});
    // 513 is one past the last of a universe's 512 slots.
    EXPECT_EQ(outcome(),
              "Wash 1 (7FF1:00000201): DMX start address 513: not sent, the value is not allowed");
}

TEST_F(FixtureSettingsTest, ThePersonalitiesAreReadForThePopUp) {
    QSignalSpy read(&settings, &FixtureSettings::personalitiesRead);
    settings.readPersonalities(wash());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty(); }, 5000));
    // Must hold before the lookups below, where the key is the personality number and not an index
    // from 0.
    ASSERT_EQ(wash().personalities.size(), 2u);
    EXPECT_EQ(wash().personalities.at(2).footprint, 4);
    EXPECT_EQ(wash().personalities.at(2).description, "4ch RGBW");
    // Reading is not a change, so no outcome is announced.
    EXPECT_TRUE(done.isEmpty());
}

}  // namespace
}  // namespace zeph::testing
