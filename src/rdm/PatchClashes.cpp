/*
 * Finds which slot ranges overlap within each universe. spanOf turns a fixture into a range,
 * findClashes sorts the ranges and cuts them into one group per port-address, and sweepUniverse
 * fills in each group's results. Counts are exact, while partner lists stop at a limit, so totals
 * must come from the counts, as clashPairs does. Indexes in the results refer to the caller's
 * spans, not to the sorted order.
 */
#include "rdm/PatchClashes.h"

#include <algorithm>
#include <numeric>

#include "rdm/FixtureRecord.h"

namespace zeph::rdm {

std::optional<PatchSpan> spanOf(const FixtureRecord& fixture) {
    const std::optional<int> start = fixture.startAddress();
    const std::optional<int> end = fixture.endAddress();
    if (!start || !end) return std::nullopt;
    return PatchSpan{fixture.portAddress, *start, *end};
}

namespace {

// The clashes among one universe's spans, `order` sorted by start.
void sweepUniverse(std::span<const std::optional<PatchSpan>> spans, std::span<const int> order,
                   int listed, std::vector<Clash>& clashes) {
    // The dereference relies on order holding only indexes of spans that have a value, which
    // findClashes sees to.
    const auto span = [&spans](int i) -> const PatchSpan& {
        return *spans[static_cast<std::size_t>(i)];
    };
    const auto clash = [&clashes](int i) -> Clash& { return clashes[static_cast<std::size_t>(i)]; };
    const auto limit = static_cast<std::size_t>(listed);

    // Counts: the spans starting by my end, less those ending before my start.
    std::vector<int> starts, ends;
    starts.reserve(order.size());
    ends.reserve(order.size());
    for (int i : order) {
        starts.push_back(span(i).start);
        ends.push_back(span(i).end);
    }
    // Sorting the ends apart from their spans is fine, as only how many lie below a value matters.
    std::sort(ends.begin(), ends.end());
    for (int i : order) {
        const auto startingBefore =
            std::upper_bound(starts.begin(), starts.end(), span(i).end) - starts.begin();
        const auto endedBefore =
            std::lower_bound(ends.begin(), ends.end(), span(i).start) - ends.begin();
        // A span that ended before my start also started before my end, so the subtraction is
        // exact; the 1 is the span itself. For 1-16, 10-20 and 17-30, the middle one gets 3 - 0 -
        // 1 = 2 and the last 3 - 1 - 1 = 1.
        clash(i).count = static_cast<int>(startingBefore - endedBefore - 1);
    }

    // Partners: every span still open where the next starts overlaps it. The
    // open ones are a heap by end; those that still list fewer than `limit`
    // partners are visited again, each visit adding one or dropping it.
    std::vector<int> open;
    std::vector<int> wanting;
    // The reversed comparison puts the smallest end at the front of the heap, so expired spans
    // come off first.
    const auto endsLater = [&span](int a, int b) { return span(a).end > span(b).end; };
    for (int i : order) {
        const int start = span(i).start;
        while (!open.empty() && span(open.front()).end < start) {
            std::pop_heap(open.begin(), open.end(), endsLater);
            open.pop_back();
        }
        Clash& mine = clash(i);
        for (std::size_t k = 0; k < open.size() && mine.partners.size() < limit; ++k)
            mine.partners.push_back(open[k]);
        // The predicate also does the work: it adds the new span to an earlier one's list, then
        // drops the earlier one once it has ended or its list is full. The new span joins wanting
        // only afterwards, so it never lists itself.
        std::erase_if(wanting, [&](int j) {
            if (span(j).end < start) return true;
            Clash& theirs = clash(j);
            if (theirs.partners.size() < limit) theirs.partners.push_back(i);
            return theirs.partners.size() >= limit;
        });
        open.push_back(i);
        std::push_heap(open.begin(), open.end(), endsLater);
        if (mine.partners.size() < limit) wanting.push_back(i);
    }
    for (int i : order) {
        std::vector<int>& partners = clash(i).partners;
        // Partners were gathered in heap order and then by arrival, so they are sorted here; the
        // index settles equal starts.
        std::sort(partners.begin(), partners.end(), [&span](int a, int b) {
            return span(a).start != span(b).start ? span(a).start < span(b).start : a < b;
        });
    }
}

}  // namespace

std::vector<Clash> findClashes(std::span<const std::optional<PatchSpan>> spans, int listed) {
    // One entry per input span; those without a value keep count 0 and no partners.
    std::vector<Clash> clashes(spans.size());
    std::vector<int> order;
    order.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i]) order.push_back(static_cast<int>(i));
    }
    std::sort(order.begin(), order.end(), [&spans](int a, int b) {
        const PatchSpan& x = *spans[static_cast<std::size_t>(a)];
        const PatchSpan& y = *spans[static_cast<std::size_t>(b)];
        if (x.portAddress != y.portAddress) return x.portAddress < y.portAddress;
        if (x.start != y.start) return x.start < y.start;
        return a < b;
    });
    for (std::size_t first = 0; first < order.size();) {
        const int universe = spans[static_cast<std::size_t>(order[first])]->portAddress;
        std::size_t last = first;
        // The first pass is true by construction, so each group has at least one span and the
        // outer loop moves on.
        while (last < order.size() &&
               spans[static_cast<std::size_t>(order[last])]->portAddress == universe)
            ++last;
        sweepUniverse(spans, std::span<const int>(order).subspan(first, last - first), listed,
                      clashes);
        first = last;
    }
    return clashes;
}

std::int64_t clashPairs(const std::vector<Clash>& clashes) {
    // Each pair is counted once from either side, hence the halving. The sum is 64-bit because
    // 100,000 fixtures on one address would add up to about 10 billion.
    return std::accumulate(clashes.begin(), clashes.end(), std::int64_t{0},
                           [](std::int64_t sum, const Clash& c) { return sum + c.count; }) /
           2;
}

}  // namespace zeph::rdm
