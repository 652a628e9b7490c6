#pragma once
// Joins the ArtTodData blocks of one node port into its table of devices.
// The caller keeps one gatherer per port (source address, BindIndex and
// Port-Address) and offers it every block that port sends.

#include <cstdint>
#include <map>
#include <vector>

#include "ArtTod.h"
#include "RdmUid.h"

namespace zeph::protocol {

class TodGatherer {
public:
    enum class State {
        Incomplete,  // nothing yet, or blocks missing
        Complete,    // blocks with UidTotal UIDs held
        Nak,         // the node has no table to give (TodNak)
    };

    // A block with another UidTotal than the blocks held starts the table
    // again (it changed); a block whose BlockCount was seen replaces it; a
    // TodNak drops what was held; a block with
    // another CommandResponse is ignored. Answers the state after the block.
    State add(const ArtTodData& block);
    State state() const { return m_state; }
    // UidTotal of the table being gathered (0 before the first block).
    std::uint16_t uidTotal() const { return m_uidTotal; }
    // The UIDs held, in ascending order and each once.
    std::vector<RdmUid> uids() const;
    void clear();

private:
    State m_state = State::Incomplete;
    std::uint16_t m_uidTotal = 0;
    std::map<std::uint8_t, std::vector<RdmUid>> m_blocks;  // by BlockCount
};

}  // namespace zeph::protocol
