/*
 * Runs one job at a time for a port, as a state machine around m_current. readTable() and
 * request() queue a job, scheduleNext() posts next() to the event loop, and next() sends the job's
 * first datagram and starts the timer. From there either offer() takes an answer or timedOut()
 * fires, and each of them sends again, waits again or calls finish(). A finish() empties
 * m_current, so code that may have reached one must not touch the job afterwards.
 */
#include "rdm/PortSession.h"

#include <algorithm>

#include "protocol/RdmParameters.h"

namespace zeph::rdm {

using protocol::RdmReply;
using protocol::RdmResponseType;

PortSession::PortSession(QString nodeIp, int port, Send send, Timing timing, QObject* parent)
    : QObject(parent),
      m_nodeIp(std::move(nodeIp)),
      m_port(port),
      m_send(std::move(send)),
      m_timing(timing) {
    // One timer serves both waits, for an answer and before sending again; m_current->wait tells
    // timedOut() which one ran out.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PortSession::timedOut);
}

void PortSession::readTable(Owner owner, int portAddress, bool flush, TableDone done,
                            Priority priority) {
    Job job;
    job.owner = owner;
    job.portAddress = portAddress;
    job.table = true;
    job.flush = flush;
    job.tableDone = std::move(done);
    enqueue(std::move(job), priority);
}

void PortSession::request(Owner owner, int portAddress, RdmJob rdm, Priority priority) {
    Job job;
    job.owner = owner;
    job.portAddress = portAddress;
    job.rdm = std::move(rdm);
    enqueue(std::move(job), priority);
}

void PortSession::enqueue(Job job, Priority priority) {
    (priority == Priority::Interactive ? m_interactive : m_background).push_back(std::move(job));
    scheduleNext();
}

void PortSession::cancel(Owner owner) {
    for (std::deque<Job>* queue : {&m_interactive, &m_background})
        std::erase_if(*queue, [owner](const Job& job) { return job.owner == owner; });
    // The outstanding job is dropped without finish(), so its callback does not run; a late answer
    // to it finds no matching request in offer().
    if (m_current && m_current->job.owner == owner) {
        m_timer.stop();
        m_current.reset();
        scheduleNext();
    }
}

void PortSession::scheduleNext() {
    // Several jobs queued in one go post a single next(); while a job is outstanding nothing is
    // posted, as finish() or cancel() does it later.
    if (m_current || m_nextScheduled) return;
    m_nextScheduled = true;
    QMetaObject::invokeMethod(this, &PortSession::next, Qt::QueuedConnection);
}

void PortSession::next() {
    m_nextScheduled = false;
    if (m_current) return;
    // Priority counts only when the next job is picked: an interactive request overtakes the
    // waiting background ones but does not interrupt the outstanding job.
    std::deque<Job>& queue = !m_interactive.empty() ? m_interactive : m_background;
    if (queue.empty()) return;
    m_current.emplace();
    m_current->job = std::move(queue.front());
    queue.pop_front();
    // Started once per job and not at each send, so discoveryMs and followUpMs bound the whole job
    // with all its repeats.
    m_current->since.start();
    if (!m_current->job.table) {
        sendRdm(m_current->job.rdm.request);
        return;
    }
    // The flush has no wait of its own: the table request follows it at once, and a refused flush
    // ends the job before that.
    if (m_current->job.flush &&
        !send(protocol::ArtTodControl::flush(static_cast<std::uint16_t>(m_current->job.portAddress))
                  .build())) {
        finish(TableAnswer{TableAnswer::Kind::NotSent, {}});
        return;
    }
    sendTableRequest();
}

bool PortSession::send(const protocol::Datagram& datagram) {
    ++m_sent;
    return m_send(datagram, m_nodeIp);
}

void PortSession::waitFor(int ms, Wait wait) {
    m_current->wait = wait;
    m_timer.start(ms);
}

void PortSession::sendTableRequest() {
    const auto request =
        protocol::ArtTodRequest::forPort(static_cast<std::uint16_t>(m_current->job.portAddress))
            .build();
    if (!request || !send(*request)) {
        finish(TableAnswer{TableAnswer::Kind::NotSent, {}});
        return;
    }
    waitFor(m_timing.answerMs, Wait::Answer);
}

void PortSession::sendRdm(const protocol::RdmRequest& request) {
    const RdmJob& job = m_current->job.rdm;
    // Each send takes a new transaction number, repeats included, so an answer to an earlier send
    // no longer matches awaited. The counter is 8 bits wide and wraps from 255 to 0.
    const protocol::RdmMessage message =
        protocol::addressRequest(request, job.source, job.destination, m_transaction++);
    const auto datagram =
        protocol::buildArtRdm(static_cast<std::uint16_t>(m_current->job.portAddress), message);
    if (!datagram || !send(*datagram)) {
        finish(RdmAnswer{RdmAnswer::Kind::NotSent, {}, {}});
        return;
    }
    m_current->awaitedRequest = request;
    m_current->awaited = message;
    waitFor(m_timing.answerMs, Wait::Answer);
}

void PortSession::timedOut() {
    if (!m_current) return;
    Current& current = *m_current;
    const bool table = current.job.table;
    // A delay has run out, not an answer's wait. The message sent now is a new one, so it gets its
    // own retry.
    if (current.wait == Wait::Delay) {
        // After TodNak the table, after ACK_TIMER what the device queued.
        current.retried = false;
        if (table)
            sendTableRequest();
        else
            sendRdm(protocol::getQueuedMessage());
        return;
    }
    if (!current.retried) {
        // Copied, because sendRdm() assigns awaitedRequest and a refused send destroys the job
        // that holds it.
        const protocol::RdmRequest again = current.awaitedRequest;
        if (table)
            sendTableRequest();
        else
            sendRdm(again);
        // A refused send has already ended the job, and then there is nothing left to mark. With
        // the default timing a silent device ends the job after two waits of 1000 ms.
        if (m_current) m_current->retried = true;
        return;
    }
    if (!table) {
        finish(RdmAnswer{RdmAnswer::Kind::NoAnswer, {}, {}});
        return;
    }
    // The order decides: a table that has begun to arrive counts as incomplete even if a TodNak
    // came before it.
    const TableAnswer::Kind kind = current.tod.uidTotal() > 0 ? TableAnswer::Kind::Incomplete
                                   : current.nak              ? TableAnswer::Kind::Discovering
                                                              : TableAnswer::Kind::NoAnswer;
    finish(TableAnswer{kind, {}});
}

bool PortSession::offer(const protocol::ArtTodData& block) {
    // The root device's port (bind index 0 or 1) at the port-address asked for.
    if (!m_current || !m_current->job.table || block.portAddress() != m_current->job.portAddress ||
        block.port != m_port || block.bindIndex > 1)
        return false;
    Current& current = *m_current;
    switch (current.tod.add(block)) {
    case protocol::TodGatherer::State::Complete:
        finish(TableAnswer{TableAnswer::Kind::Table, current.tod.uids()});
        break;
    case protocol::TodGatherer::State::Nak:
        current.nak = true;
        // Ends now if the next request would fall past the limit. With the defaults, a TodNak at
        // 19400 ms still waits (19900), one at 19600 ms ends the read (20100 is over 20000).
        if (current.since.elapsed() + m_timing.discoveringRetryMs > m_timing.discoveryMs) {
            finish(TableAnswer{TableAnswer::Kind::Discovering, {}});
        } else {
            waitFor(m_timing.discoveringRetryMs, Wait::Delay);
        }
        break;
    case protocol::TodGatherer::State::Incomplete:
        // More blocks are on their way: each one gives the rest the full wait.
        waitFor(m_timing.answerMs, Wait::Answer);
        current.retried = false;
        break;
    }
    return true;
}

bool PortSession::offer(const protocol::ReceivedRdm& answer) {
    if (!m_current || m_current->job.table || answer.portAddress != m_current->job.portAddress ||
        !protocol::isResponseTo(answer.message, m_current->awaited))
        return false;
    const std::optional<RdmReply> reply = protocol::readReply(answer.message);
    if (!reply) return true;  // answers the request but cannot be read: the wait goes on
    const protocol::RdmRequest& original = m_current->job.rdm.request;
    // Asked for what it queued, the device gave something else (a status
    // message, or nothing queued): the request goes again.
    if (answer.message.pid != original.pid && reply->type != RdmResponseType::AckTimer) {
        // These answers share the counter with ACK_TIMER, so a device that keeps giving something
        // else cannot hold the port for ever: the eleventh ends the request.
        if (++m_current->ackTimers > kMaxAckTimers) {
            finish(RdmAnswer{RdmAnswer::Kind::NoAnswer, {}, {}});
        } else {
            sendRdm(original);
        }
        return true;
    }
    settled(*reply);
    return true;
}

void PortSession::settled(const RdmReply& reply) {
    Current& current = *m_current;
    using Step = protocol::RdmOverflowGatherer::Step;
    // The gatherer keeps the parts across sends: AskAgain repeats the job's own request for the
    // next part, and Complete hands over the joined data.
    switch (current.overflow.add(reply)) {
    case Step::Complete:
        finish(RdmAnswer{RdmAnswer::Kind::Ack, current.overflow.data(), {}});
        return;
    case Step::AskAgain: sendRdm(current.job.rdm.request); return;
    case Step::Wait: {
        const qint64 left = m_timing.followUpMs - current.since.elapsed();
        // The delay must fit in what is left of followUpMs: at 29000 ms of 30000 a device asking
        // for 2000 ms more ends the request at once.
        if (++current.ackTimers > kMaxAckTimers || reply.retryDelay.count() > left) {
            finish(RdmAnswer{RdmAnswer::Kind::NoAnswer, {}, {}});
            return;
        }
        waitFor(static_cast<int>(reply.retryDelay.count()), Wait::Delay);
        return;
    }
    case Step::Failed:
        if (reply.type == RdmResponseType::NackReason) {
            finish(RdmAnswer{RdmAnswer::Kind::Nack, {}, reply.nackReason});
        } else {
            finish(RdmAnswer{RdmAnswer::Kind::TooLong, {}, {}});
        }
        return;
    }
}

void PortSession::finish(const RdmAnswer& answer) {
    m_timer.stop();
    // The callback is moved out before m_current is emptied, and runs last, so it finds the
    // session ready and may queue or cancel requests itself. The answer must not refer into
    // m_current, which is gone by then.
    RdmDone done = std::move(m_current->job.rdm.done);
    m_current.reset();
    scheduleNext();
    if (done) done(answer);
}

void PortSession::finish(const TableAnswer& answer) {
    m_timer.stop();
    TableDone done = std::move(m_current->job.tableDone);
    m_current.reset();
    scheduleNext();
    if (done) done(answer);
}

}  // namespace zeph::rdm
