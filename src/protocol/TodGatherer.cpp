#include "TodGatherer.h"

#include <algorithm>

namespace zeph::protocol {

TodGatherer::State TodGatherer::add(const ArtTodData& block) {
    if (block.commandResponse == TodResponse::TodNak) {
        clear();
        m_state = State::Nak;
        return m_state;
    }
    if (block.commandResponse != TodResponse::TodFull) return m_state;  // no such response
    if (m_blocks.empty() || block.uidTotal != m_uidTotal) {
        m_blocks.clear();
        m_uidTotal = block.uidTotal;
    }
    m_blocks[block.blockCount] = block.uids;
    std::size_t held = 0;
    for (const auto& [index, uids] : m_blocks) held += uids.size();
    m_state = held >= m_uidTotal ? State::Complete : State::Incomplete;
    return m_state;
}

std::vector<RdmUid> TodGatherer::uids() const {
    std::vector<RdmUid> all;
    for (const auto& [index, uids] : m_blocks) all.insert(all.end(), uids.begin(), uids.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

void TodGatherer::clear() {
    m_state = State::Incomplete;
    m_uidTotal = 0;
    m_blocks.clear();
}

}  // namespace zeph::protocol
