#pragma once
// How one RDM request ended, and how one read of a port's table of devices
// ended, as a port session reports them.

#include <QString>
#include <cstdint>
#include <vector>

#include "protocol/RdmNack.h"
#include "protocol/RdmUid.h"

namespace zeph::rdm {

struct RdmAnswer {
    enum class Kind {
        Ack,       // data: the parameter data (ACK_OVERFLOW parts joined)
        Nack,      // nackReason
        NoAnswer,  // none after the retry, or the device never delivered what ACK_TIMER promised
        NotSent,   // the system refused the send (shown on the status line by the endpoint)
        TooLong,   // ACK_OVERFLOW parts beyond what is gathered
    };
    Kind kind = Kind::NoAnswer;
    std::vector<std::uint8_t> data;
    protocol::RdmNackReason nackReason{};

    bool acked() const { return kind == Kind::Ack; }
    // "NR_DATA_OUT_OF_RANGE", "no answer", "not sent", "answer too long"; "ACK".
    QString text() const;
};

struct TableAnswer {
    enum class Kind {
        Table,        // uids: the whole table, ascending
        Discovering,  // the node still had no table when the wait ended (TodNak)
        Incomplete,   // some blocks of the table never came
        NoAnswer,     // nothing after the retry
        NotSent,
    };
    Kind kind = Kind::NoAnswer;
    std::vector<protocol::RdmUid> uids;
    // "3 fixtures", "no answer", "still discovering", "table incomplete", "not sent".
    QString text() const;
};

// "1 fixture", "3 fixtures".
QString fixtureCount(qsizetype count);

}  // namespace zeph::rdm
