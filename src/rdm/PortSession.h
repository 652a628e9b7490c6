#pragma once
// The RDM traffic of one node port: a queue of requests with one outstanding
// at a time. Each request waits answerMs for its answer and is sent once more
// (with a new transaction number) before it ends without one; ACK_TIMER is
// honoured (GET QUEUED_MESSAGE after the delay the device gave), ACK_OVERFLOW
// parts are asked for and joined, a NACK ends the request with its reason.
// A read of the table of devices sends ArtTodRequest (after AtcFlush for a
// new discovery) and joins the ArtTodData blocks; while the node answers
// TodNak it is asked again every discoveringRetryMs, for discoveryMs at most.
//
// Answers reach the session through offer(), which takes only what answers
// the request outstanding: its port-address and, for ArtRdm, isResponseTo()
// (transaction number, UIDs, command class, PID). Anything else (a late or
// repeated answer, another port's) is left to the caller, which drops it.
// The caller offers only datagrams from the node's own address.
//
// Interactive requests (a user's) go before background ones (a discovery).
// A request's callback runs once, when it ends, unless its owner cancelled;
// the next request starts from the event loop, never inside a callback.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

#include "protocol/ArtRdm.h"
#include "protocol/RdmReply.h"
#include "protocol/TodGatherer.h"
#include "rdm/RdmAnswer.h"

namespace zeph::rdm {

class PortSession : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int answerMs = 1000;           // the wait for each answer, before the one retry
        int discoveringRetryMs = 500;  // TodNak: the table is asked for again after this
        int discoveryMs = 20000;       // the longest wait for a table through TodNak
        int followUpMs = 30000;        // the longest a request may wait through ACK_TIMER
    };
    // ACK_TIMER answers one request may give before it ends without an answer.
    static constexpr int kMaxAckTimers = 10;

    // One datagram to host; false when the system refused it.
    using Send = std::function<bool(const protocol::Datagram& datagram, const QString& host)>;
    // Whose request it is, for cancel().
    using Owner = const void*;
    enum class Priority { Background, Interactive };
    using RdmDone = std::function<void(const RdmAnswer&)>;
    using TableDone = std::function<void(const TableAnswer&)>;

    struct RdmJob {
        protocol::RdmUid source;
        protocol::RdmUid destination;
        protocol::RdmRequest request;
        RdmDone done;
    };

    PortSession(QString nodeIp, int port, Send send, Timing timing, QObject* parent = nullptr);

    const QString& nodeIp() const { return m_nodeIp; }
    int port() const { return m_port; }

    // The table of devices of the port at portAddress; flush: AtcFlush first.
    void readTable(Owner owner, int portAddress, bool flush, TableDone done,
                   Priority priority = Priority::Background);
    // One GET or SET to a device behind the port at portAddress.
    void request(Owner owner, int portAddress, RdmJob job,
                 Priority priority = Priority::Background);
    // Drops the owner's requests, the outstanding one too; their callbacks never run.
    void cancel(Owner owner);

    // True when the datagram answers the outstanding request (and was taken).
    bool offer(const protocol::ArtTodData& block);
    bool offer(const protocol::ReceivedRdm& answer);

    bool idle() const { return !m_current && m_interactive.empty() && m_background.empty(); }
    // Datagrams sent (requests, their retries and follow-ups, AtcFlush).
    std::size_t sent() const { return m_sent; }

private:
    struct Job {
        Owner owner = nullptr;
        int portAddress = 0;
        bool table = false;
        bool flush = false;
        TableDone tableDone;
        RdmJob rdm;
    };
    enum class Wait { Answer, Delay };  // for the answer; before sending again
    struct Current {
        Job job;
        Wait wait = Wait::Answer;
        bool retried = false;  // the message awaited went out a second time
        // The message awaited (a request, its repeat for the next
        // ACK_OVERFLOW part, or GET QUEUED_MESSAGE after ACK_TIMER).
        protocol::RdmRequest awaitedRequest;
        protocol::RdmMessage awaited;
        int ackTimers = 0;
        QElapsedTimer since;
        protocol::RdmOverflowGatherer overflow;
        protocol::TodGatherer tod;
        bool nak = false;  // a TodNak came
    };

    void enqueue(Job job, Priority priority);
    void scheduleNext();
    void next();
    void timedOut();
    bool send(const protocol::Datagram& datagram);
    void sendTableRequest();
    void sendRdm(const protocol::RdmRequest& request);
    void waitFor(int ms, Wait wait);
    void finish(const RdmAnswer& answer);
    void finish(const TableAnswer& answer);
    void settled(const protocol::RdmReply& reply);

    QString m_nodeIp;
    int m_port;
    Send m_send;
    Timing m_timing;
    std::optional<Current> m_current;
    std::deque<Job> m_interactive;
    std::deque<Job> m_background;
    QTimer m_timer;
    bool m_nextScheduled = false;
    std::uint8_t m_transaction = 0;
    std::size_t m_sent = 0;
};

}  // namespace zeph::rdm
