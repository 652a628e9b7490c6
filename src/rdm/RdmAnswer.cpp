/*
 * Turns the outcome of a request or a table read into the short text shown for it; port and node
 * outcomes are put together from these.
 */
#include "rdm/RdmAnswer.h"

namespace zeph::rdm {

namespace {

const QString kNoAnswer = QStringLiteral("no answer");
const QString kNotSent = QStringLiteral("not sent");

}  // namespace

QString RdmAnswer::text() const {
    switch (kind) {
    case Kind::Ack: return QStringLiteral("ACK");
    case Kind::Nack: return QString::fromStdString(protocol::rdmNackName(nackReason));
    case Kind::NoAnswer: return kNoAnswer;
    case Kind::NotSent: return kNotSent;
    case Kind::TooLong: return QStringLiteral("answer too long");
    }
    // Reached only by a value outside the enum, since the switch returns for each kind.
    return {};
}

QString TableAnswer::text() const {
    switch (kind) {
    case Kind::Table: return fixtureCount(static_cast<qsizetype>(uids.size()));
    case Kind::Discovering: return QStringLiteral("still discovering");
    case Kind::Incomplete: return QStringLiteral("table incomplete");
    case Kind::NoAnswer: return kNoAnswer;
    case Kind::NotSent: return kNotSent;
    }
    return {};
}

// Only 1 takes the singular, so an empty table reads "0 fixtures".
QString fixtureCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 fixture") : QStringLiteral("%1 fixtures").arg(count);
}

}  // namespace zeph::rdm
