#pragma once
// Nodes built from their poll reply and settings replies, for the tests of
// the node and rig files and of the changes to many nodes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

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

inline QByteArray bytesOf(protocol::Bytes d) {
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

}  // namespace zeph::testing
