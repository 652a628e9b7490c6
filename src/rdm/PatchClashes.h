#pragma once
// Overlapping footprints: two fixtures clash when their DMX slots share one
// on one universe, that is on the same port-address, whichever node's port
// each is behind. A fixture whose slots are not known (no DEVICE_INFO yet, or
// no footprint) clashes with nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zeph::rdm {

struct FixtureRecord;

// The slots a fixture reads on its universe: start to end, both in 1-512.
struct PatchSpan {
    int portAddress = 0;
    int start = 0;
    int end = 0;
};
std::optional<PatchSpan> spanOf(const FixtureRecord& fixture);

struct Clash {
    int count = 0;              // the fixtures it overlaps
    std::vector<int> partners;  // some of them (indexes into the spans), in order of start
};

// How many partners findClashes lists of one fixture: enough to name them,
// bounded where hundreds share one address.
inline constexpr int kListedPartners = 8;

// Each span's clash with the others, by index. Sorts by universe and start
// and sweeps once: O(n log n + n * listed), however many pairs overlap.
std::vector<Clash> findClashes(std::span<const std::optional<PatchSpan>> spans,
                               int listed = kListedPartners);
// The overlapping pairs among them.
std::int64_t clashPairs(const std::vector<Clash>& clashes);

}  // namespace zeph::rdm
