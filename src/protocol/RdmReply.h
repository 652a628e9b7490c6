#pragma once
// A response read by its response type (ACK, ACK_TIMER, NACK_REASON,
// ACK_OVERFLOW), and the gatherer that joins the parts of an ACK_OVERFLOW
// answer.
//
// A session sends a request, takes the first ArtRdm whose message
// isResponseTo() it, and reads it with readReply():
//   Ack          -> reply.data is the parameter data;
//   AckTimer     -> ask again after reply.retryDelay (GET QUEUED_MESSAGE, or
//                   the same request);
//   NackReason   -> reply.nackReason, shown by rdmNackName()/rdmNackText();
//   AckOverflow  -> reply.data is one part: send the same request again
//                   (next transaction number) until an Ack brings the last.
// RdmOverflowGatherer does that bookkeeping for one request.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "RdmMessage.h"
#include "RdmNack.h"

namespace zeph::protocol {

// ACK_TIMER's estimate counts in tenths of a second.
inline constexpr std::chrono::milliseconds kAckTimerUnit{100};

struct RdmReply {
    RdmResponseType type = RdmResponseType::Ack;
    std::vector<std::uint8_t> data;            // Ack, AckOverflow
    std::chrono::milliseconds retryDelay{0};   // AckTimer
    RdmNackReason nackReason{};                // NackReason
    bool operator==(const RdmReply&) const = default;
};

// Nothing unless the message has a response command class and a response
// type of the four, and an ACK_TIMER or NACK_REASON carries its two bytes.
std::optional<RdmReply> readReply(const RdmMessage& response);

// Joins ACK_OVERFLOW parts, in the order they come, until the final ACK.
// Parts beyond kMaxBytes in all fail the gathering, so that a device that
// never ends cannot grow it without bound.
class RdmOverflowGatherer {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    enum class Step {
        Complete,  // the final ACK came: data() holds every part
        AskAgain,  // a part came: send the request again for the next
        Wait,      // ACK_TIMER: ask again after its delay; the parts are kept
        Failed,    // a NACK, or too much data: the parts are dropped
    };

    // After Complete or Failed, the next reply starts a new gathering.
    Step add(const RdmReply& reply);
    const std::vector<std::uint8_t>& data() const { return m_data; }
    void clear();

private:
    std::vector<std::uint8_t> m_data;
    bool m_finished = false;
};

}  // namespace zeph::protocol
