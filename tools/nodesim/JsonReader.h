#pragma once
// Reads the members of one JSON object of a rig file, remembering the first
// error and refusing members nobody asked for (a typo in a hand-edited file).

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <optional>

namespace zeph::nodesim {

class Reader {
public:
    Reader(const QJsonObject& o, QString where) : m_o(o), m_where(std::move(where)) {}

    bool has(const char* key) const { return m_o.contains(QLatin1String(key)); }
    QJsonValue take(const char* key);
    void fail(const QString& what);

    QString string(const char* key, const QString& fallback);
    qint64 integer(const char* key, qint64 fallback, qint64 min, qint64 max);
    double number(const char* key, double fallback, double min, double max);
    bool boolean(const char* key, bool fallback);
    std::optional<quint32> address(const char* key);
    // [min, max] in milliseconds.
    void range(const char* key, int& min, int& max);

    // Call last: reports members that were not read.
    QString finish();

private:
    QJsonObject m_o;
    QString m_where;
    QSet<QString> m_used;
    QString m_error;
};

// Copies every entry of `from` into `to`.
void mergeJson(QJsonObject& to, const QJsonObject& from);

}  // namespace zeph::nodesim
