#pragma once
// Nodes built from their poll reply and settings replies, for the tests of
// the node and rig files and of the changes to many nodes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <functional>
#include <span>

#include "discovery/Discovery.h"
#include "panels/SettingsRecords.h"
#include "protocol/ArtNetNode.h"

namespace zeph::testing {

inline protocol::ArtNetNode nodeOf(const PollReply& reply, const QList<QByteArray>& records) {
    protocol::ArtNetNode node;
    EXPECT_TRUE(node.inputArtPollReply(discovery::toDatagram(reply.bytes())));
    // By OpCode: an input that refuses a datagram forgets the record it held.
    for (const QByteArray& record : records) {
        const protocol::Datagram bytes = discovery::toDatagram(record);
        const std::uint16_t op = opCodeOf(record);
        EXPECT_TRUE(op == 0xF9F0   ? node.inputKorvaneSettingsReply(bytes)
                    : op == 0xF9F1 ? node.inputKorvaneSettingsNewReply(bytes)
                                   : node.inputKorvaneVoxirSettingsReply(bytes));
    }
    return node;
}

// A file read by a table of cases: the good file edited (or another text),
// and what the reading says.
struct FileCase {
    const char* what;
    std::function<void(QJsonObject&)> edit;  // of the good file
    QByteArray raw;                          // the file instead, when given
    QString error;                           // empty: read; a prefix where it ends with ": "
};

// Reads each case's file with `read` (a fromJson): read, or refused with its error.
template <class Read>
void expectReadings(const QJsonObject& good, std::span<const FileCase> cases, Read read) {
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject root = good;
        if (c.edit) c.edit(root);
        const QByteArray json = c.raw.isNull() ? QJsonDocument(root).toJson() : c.raw;
        const auto reading = read(json);
        EXPECT_EQ(reading.file.has_value(), c.error.isEmpty());
        if (c.error.endsWith(": ")) {
            EXPECT_TRUE(reading.error.startsWith(c.error)) << reading.error.toStdString();
        } else {
            EXPECT_EQ(reading.error, c.error);
        }
    }
}

inline QByteArray bytesOf(protocol::Bytes d) {
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

}  // namespace zeph::testing
