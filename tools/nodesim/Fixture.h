#pragma once
// One RDM responder behind a DMX port: its identity, the parameters it
// answers and its faults (late answers, lost answers).

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <array>
#include <optional>

#include "Rdm.h"

namespace zeph::nodesim {

struct Personality {
    int footprint = 1;  // DMX slots, 0 to 512
    QByteArray description;
};

struct StatusMessage {
    quint8 type = 0x02;  // advisory 0x02, warning 0x03, error 0x04
    quint16 id = 0;
    qint16 data1 = 0;
    qint16 data2 = 0;
};

// How a fixture starts, and what a reset returns it to.
struct FixtureSpec {
    rdm::Uid uid;
    QByteArray manufacturerLabel;
    QByteArray modelDescription;
    QByteArray deviceLabel;
    QByteArray softwareVersionLabel;
    int startAddress = 1;
    QList<Personality> personalities{Personality{1, "Default"}};
    int personality = 1;  // 1-based
    quint16 modelId = 0;
    quint16 category = 0;
    quint32 softwareVersionId = 0;
    // Manufacturer-specific parameters 0x8000 upward: listed as supported,
    // described, each readable as one byte. Enough of them make
    // SUPPORTED_PARAMETERS longer than one message.
    int manufacturerParameters = 0;
    QList<StatusMessage> statusMessages;

    static constexpr int kMaxPersonalities = 255;
    static constexpr int kMaxManufacturerParameters = 1000;
    static constexpr int kMaxStatusMessages = 100;
    int footprint() const;
};

// A fixture entry of a rig file (FixtureConfig.h reads them).
QJsonObject fixtureToJson(const FixtureSpec& f);

// The fixtures of a node's ports 1 to 4, as the rig file gives them.
using PortFixtures = std::array<QList<FixtureSpec>, 4>;

class Fixture {
public:
    explicit Fixture(FixtureSpec spec);

    const rdm::Uid& uid() const { return m_s.uid; }
    // Its identity and settings now.
    const FixtureSpec& state() const { return m_s; }

    // The answer to `request`, addressed to this fixture or broadcast (which
    // is carried out but not answered). SETs take effect at once, also when
    // the answer comes late.
    std::optional<rdm::Message> answer(const rdm::Message& request, qint64 nowMs);

    // Faults: every new request first gets ACK_TIMER and its answer only
    // when repeated `ms` later (0: on time); a share of answers is lost.
    void setLate(int ms) { m_lateMs = ms; }
    void setLoss(double share) { m_loss = share; }
    // Every SET refused with NR_WRITE_PROTECT while on.
    void setProtected(bool on) { m_protected = on; }
    double loss() const { return m_loss; }

    QJsonObject dump() const;

private:
    struct Reply {
        quint8 commandClass;  // of the request answered
        quint16 pid;
        quint8 type;  // kAck or kNackReason before splitting and delaying
        QByteArray data;
    };
    struct Queued {  // answered with ACK_TIMER, the answer held for the retry
        quint8 commandClass;
        quint16 pid;
        QByteArray requestData;
        qint64 dueMs;
        Reply reply;
    };
    struct Overflow {  // the rest of an answer sent in ACK_OVERFLOW parts
        quint8 commandClass;
        quint16 pid;
        QByteArray requestData;
        QByteArray rest;
    };

    static Reply nack(quint8 commandClass, quint16 pid, quint16 reason);
    // Parameter data length a GET of `pid` takes; nothing: an unknown parameter.
    std::optional<int> getRequestLength(quint16 pid) const;
    Reply respond(const rdm::Message& q, qint64 nowMs);
    Reply evaluate(quint8 commandClass, quint16 pid, const QByteArray& data);
    Reply get(quint16 pid, const QByteArray& data);
    Reply set(quint16 pid, const QByteArray& data);
    Reply deliver(Reply r, const QByteArray& requestData);
    Reply nextPart();
    QByteArray supportedParameters() const;
    QByteArray deviceInfo() const;
    QByteArray statusMessages(quint8 type) const;
    QByteArray parameterDescription(quint16 pid) const;

    FixtureSpec m_s;
    bool m_identify = false;
    int m_lateMs = 0;
    double m_loss = 0.0;
    bool m_protected = false;
    std::optional<Queued> m_queued;
    std::optional<Overflow> m_overflow;
};

}  // namespace zeph::nodesim
