/*
 * Sorts a response by its type into an RdmReply, then joins replies that arrive in parts. The
 * gatherer keeps its bytes after Complete, so data() can be read until the next add() or clear().
 */
#include "RdmReply.h"

#include "ByteOrder.h"

namespace zeph::protocol {

namespace {

// ACK_TIMER and NACK_REASON carry one 16-bit value.
constexpr std::size_t kValueSize = 2;

}  // namespace

std::optional<RdmReply> readReply(const RdmMessage& response) {
    if (!response.isResponse()) return std::nullopt;
    RdmReply reply;
    reply.type = response.responseType();
    switch (reply.type) {
    case RdmResponseType::Ack:
    case RdmResponseType::AckOverflow:
        reply.data = response.data;
        return reply;
    case RdmResponseType::AckTimer:
        if (response.data.size() != kValueSize) return std::nullopt;
        // A value of 15 gives 1500 ms; 0 gives no delay.
        reply.retryDelay = kAckTimerUnit * loadBe16(response.data, 0);
        return reply;
    case RdmResponseType::NackReason:
        if (response.data.size() != kValueSize) return std::nullopt;
        reply.nackReason = static_cast<RdmNackReason>(loadBe16(response.data, 0));
        return reply;
    }
    // Reached when the device sent a type byte outside the four, since responseType() casts
    // without checking.
    return std::nullopt;
}

RdmOverflowGatherer::Step RdmOverflowGatherer::add(const RdmReply& reply) {
    // Drops the finished answer first, so its bytes cannot lead the next one.
    if (m_finished) clear();
    switch (reply.type) {
    case RdmResponseType::AckTimer:
        return Step::Wait;
    case RdmResponseType::Ack:
    case RdmResponseType::AckOverflow:
        // Checked before the insert, so the buffer never exceeds the limit; exactly kMaxBytes
        // still passes.
        if (m_data.size() + reply.data.size() > kMaxBytes) break;
        m_data.insert(m_data.end(), reply.data.begin(), reply.data.end());
        if (reply.type == RdmResponseType::AckOverflow) return Step::AskAgain;
        m_finished = true;
        return Step::Complete;
    case RdmResponseType::NackReason:
        break;
    }
    clear();
    m_finished = true;
    return Step::Failed;
}

void RdmOverflowGatherer::clear() {
    m_data.clear();
    m_finished = false;
}

}  // namespace zeph::protocol
