// Clash detection: which fixtures overlap on a universe, counted exactly and
// listed within a bound, checked against a table of layouts and against
// every pair of a random rig.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "rdm/FixtureRecord.h"
#include "rdm/PatchClashes.h"

namespace {

using zeph::rdm::Clash;
using zeph::rdm::FixtureRecord;
using zeph::rdm::PatchSpan;

// A fixture on `portAddress` at `start` with `footprint` slots; start < 0:
// no DEVICE_INFO.
struct Placed {
    int portAddress;
    int start;
    int footprint;
};

// A negative start leaves info empty. The value 0xFFFF is stored like any other start, so
// rejecting it is left to spanOf().
FixtureRecord fixtureAt(const Placed& p) {
    FixtureRecord record;
    record.portAddress = p.portAddress;
    if (p.start >= 0) {
        record.info = zeph::protocol::RdmDeviceInfo{};
        record.info->dmxStartAddress = static_cast<std::uint16_t>(p.start);
        record.info->dmxFootprint = static_cast<std::uint16_t>(p.footprint);
    }
    return record;
}

using Pairs = std::set<std::pair<int, int>>;  // (lower index, higher)

// Expected pairs hold indexes into fixtures with the lower one first, the form in which the test
// collects what it finds.
struct ClashCase {
    const char* what;
    std::vector<Placed> fixtures;
    Pairs expected;
};

class ClashCases : public ::testing::TestWithParam<ClashCase> {};

TEST_P(ClashCases, NameBothFixturesOfEveryOverlap) {
    const ClashCase& c = GetParam();
    std::vector<std::optional<PatchSpan>> spans;
    for (const Placed& p : c.fixtures) spans.push_back(zeph::rdm::spanOf(fixtureAt(p)));
    const std::vector<Clash> clashes = zeph::rdm::findClashes(spans);
    // One result per span, also for fixtures without a span, so index i means the same fixture in
    // both lists. The loop below relies on it.
    ASSERT_EQ(clashes.size(), c.fixtures.size());
    Pairs found;
    for (std::size_t i = 0; i < clashes.size(); ++i) {
        int partnersExpected = 0;
        // Counts the expected pairs that contain fixture i. In the three-way case each index
        // occurs in two of the three pairs, so each count must be 2.
        for (const auto& [a, b] : c.expected) partnersExpected += (a == int(i)) + (b == int(i));
        EXPECT_EQ(clashes[i].count, partnersExpected) << c.what << ", fixture " << i;
        // An overlap is listed by both of its fixtures; ordering the two indexes turns both
        // entries into one pair.
        for (int p : clashes[i].partners)
            found.insert({std::min<int>(p, int(i)), std::max<int>(p, int(i))});
    }
    EXPECT_EQ(found, c.expected) << c.what;
    // Each pair counts once here, although it adds to the counts of two fixtures.
    EXPECT_EQ(zeph::rdm::clashPairs(clashes), static_cast<std::int64_t>(c.expected.size()))
        << c.what;
}

constexpr int kNoInfo = -1;
constexpr int kNoStart = 0xFFFF;  // DEVICE_INFO's start address of a device without slots

// Ends are inclusive: start 1 with 10 slots ends at 10, so a start of 11 only touches and a start
// of 10 overlaps. In the last case slots 1-512 cover 2-3 and 10-20, which do not overlap each
// other, so comparing only neighbours by start would miss a pair. Tests are named by index because
// the descriptions contain characters that a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Patch, ClashCases,
    ::testing::Values(
        ClashCase{"touching, not overlapping", {{0, 1, 10}, {0, 11, 10}}, {}},
        ClashCase{"overlapping by one slot", {{0, 1, 10}, {0, 10, 10}}, {{0, 1}}},
        ClashCase{"nested", {{4, 1, 100}, {4, 20, 10}}, {{0, 1}}},
        ClashCase{"same start", {{4, 1, 10}, {4, 1, 4}}, {{0, 1}}},
        ClashCase{
            "same slots on different universes", {{0, 1, 10}, {1, 1, 10}, {0x100, 1, 10}}, {}},
        ClashCase{"no slots known: no DEVICE_INFO, no footprint, no start",
                  {{0, 1, 10}, {0, kNoInfo, 0}, {0, 5, 0}, {0, kNoStart, 10}},
                  {}},
        ClashCase{"three-way", {{0, 8, 13}, {0, 1, 10}, {0, 5, 10}}, {{0, 1}, {0, 2}, {1, 2}}},
        ClashCase{"a chain clashes link by link",
                  {{0, 1, 10}, {0, 10, 11}, {0, 20, 11}},
                  {{0, 1}, {1, 2}}},
        ClashCase{"a long fixture under later short ones",
                  {{0, 1, 512}, {0, 2, 2}, {0, 10, 11}, {1, 10, 11}},
                  {{0, 1}, {0, 2}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Hundreds of fixtures on one address: every count exact, a bounded list of
// partners, and the same answers as comparing every pair of a random rig.
TEST(PatchClashes, CountsAreExactAndPartnersBoundedWhateverTheOverlaps) {
    // With a fixed seed the standard defines the engine's output, and plain remainders keep it so:
    // the rig is the same on every run and platform.
    std::mt19937 random(7);
    std::vector<std::optional<PatchSpan>> spans;
    for (int i = 0; i < 300; ++i) {
        // Starts of 1 to 480 with up to 32 slots end at 511 at the latest, within a universe.
        const int start = 1 + static_cast<int>(random() % 480);
        const int footprint = 1 + static_cast<int>(random() % 32);
        spans.push_back(PatchSpan{static_cast<int>(random() % 3), start, start + footprint - 1});
    }
    // Universe 7 is not used by the random spans, so these 200 overlap exactly each other: 199
    // partners each, 19900 pairs together.
    for (int i = 0; i < 200; ++i) spans.push_back(PatchSpan{7, 1, 16});
    // A fixture with unknown slots has to come out with no clashes and no partners.
    spans.push_back(std::nullopt);

    // Limits the listed partners to 5; the counts must stay exact beyond that.
    const std::vector<Clash> clashes = zeph::rdm::findClashes(spans, 5);
    std::int64_t pairs = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::set<int> overlapping;
        for (std::size_t j = 0; j < spans.size(); ++j) {
            if (i == j || !spans[i] || !spans[j] || spans[i]->portAddress != spans[j]->portAddress)
                continue;
            // Inclusive spans overlap when each starts no later than the other ends: 1-10 and
            // 10-19 share slot 10.
            if (spans[i]->start <= spans[j]->end && spans[j]->start <= spans[i]->end)
                overlapping.insert(int(j));
        }
        // Every overlap is added from both sides, hence the division by two in the last check.
        pairs += static_cast<std::int64_t>(overlapping.size());
        EXPECT_EQ(clashes[i].count, static_cast<int>(overlapping.size())) << "span " << i;
        EXPECT_EQ(clashes[i].partners.size(), std::min<std::size_t>(overlapping.size(), 5))
            << "span " << i;
        const std::set<int> listed(clashes[i].partners.begin(), clashes[i].partners.end());
        // Collecting into a set removes repeats, so equal sizes mean that no partner is listed
        // twice.
        EXPECT_EQ(listed.size(), clashes[i].partners.size()) << "span " << i << " lists one twice";
        for (int p : listed) EXPECT_TRUE(overlapping.contains(p)) << "span " << i << " lists " << p;
    }
    // Index 300 is the first of the 200 stacked spans, after the 300 random ones.
    EXPECT_EQ(clashes[300].count, 199);
    EXPECT_EQ(zeph::rdm::clashPairs(clashes), pairs / 2);
}

}  // namespace
