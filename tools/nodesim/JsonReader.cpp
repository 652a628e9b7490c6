/*
 * Gives typed access to one JSON object and gathers what is wrong with it. The getters fetch
 * through take, which notes the key as known; a missing member gives the fallback, or nothing
 * where there is none, and a bad one records an error. Reading goes on after an error, so returned
 * values count only once finish, called after the last getter, has come back empty.
 */
#include "JsonReader.h"

#include <QJsonArray>

#include "Wire.h"

namespace zeph::nodesim {

using namespace wire;

// The key counts as known even when the member is missing. A missing member is Undefined, whereas
// an explicit null is not and so gets no fallback.
QJsonValue Reader::take(const char* key) {
    m_used.insert(QLatin1String(key));
    return m_o.value(QLatin1String(key));
}

// Keeps the first error, so that faults following from it do not hide the cause.
void Reader::fail(const QString& what) {
    if (m_error.isEmpty())
        m_error = m_where + QStringLiteral(": ") + what;
}

QString Reader::string(const char* key, const QString& fallback) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isString())
        fail(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
    return v.toString();
}

qint64 Reader::integer(const char* key, qint64 fallback, qint64 min, qint64 max) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    // A fraction or a wrong type turns into min - 1 and so falls outside the range.
    const qint64 n = v.toInteger(min - 1);
    if (!v.isDouble() || n < min || n > max) {
        fail(QStringLiteral("\"%1\" must be an integer from %2 to %3").arg(QLatin1String(key)).arg(min).arg(max));
        return fallback;
    }
    return n;
}

double Reader::number(const char* key, double fallback, double min, double max) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max)
        fail(QStringLiteral("\"%1\" must be a number from %2 to %3").arg(QLatin1String(key)).arg(min).arg(max));
    return v.toDouble(fallback);
}

bool Reader::boolean(const char* key, bool fallback) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return v.toBool(fallback);
}

std::optional<quint32> Reader::address(const char* key) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return std::nullopt;
    const auto a = parseIp(v.toString());
    if (!a)
        fail(QStringLiteral("\"%1\" must be a dotted IPv4 address").arg(QLatin1String(key)));
    return a;
}

void Reader::range(const char* key, int& min, int& max) {
    const QJsonValue v = take(key);
    if (v.isUndefined())
        return;
    const QJsonArray a = v.toArray();
    // -1 stands for a wrong length or element. Equal bounds are accepted, and on an error the
    // caller's values stay as they were.
    const int lo = a.size() == 2 ? a.at(0).toInt(-1) : -1;
    const int hi = a.size() == 2 ? a.at(1).toInt(-1) : -1;
    if (lo < 0 || hi < lo || hi > 600000) {
        fail(QStringLiteral("\"%1\" must be [min, max] in milliseconds").arg(QLatin1String(key)));
        return;
    }
    min = lo;
    max = hi;
}

QString Reader::finish() {
    for (auto it = m_o.begin(); it != m_o.end(); ++it)
        if (!m_used.contains(it.key()))
            fail(QStringLiteral("unknown entry \"%1\"").arg(it.key()));
    return m_error;
}

// An entry already in `to` is replaced when the key occurs in both.
void mergeJson(QJsonObject& to, const QJsonObject& from) {
    for (auto it = from.begin(); it != from.end(); ++it)
        to.insert(it.key(), it.value());
}

}  // namespace zeph::nodesim
