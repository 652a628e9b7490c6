#pragma once
// Replies of bound devices (bind index 2 and up) that arrive before their
// node's root reply lists the address: held, the latest per address and bind
// index, until the root's reply creates the row, so that their ports show at
// once rather than after the next poll. Bounded by address; cleared at each scan.

#include <QHash>
#include <QString>
#include <cstddef>
#include <map>
#include <vector>

namespace zeph::discovery {

class EarlyBoundReplies {
public:
    struct Reply {
        QString mac;                     // as the reply gives it
        std::vector<int> portAddresses;  // of its ports
    };
    using ByBindIndex = std::map<int, Reply>;
    static constexpr int kMaxAddresses = 256;

    // Holds the reply in place of the address's earlier one of that bind
    // index. False (and counted) when the address is new and kMaxAddresses
    // are held already.
    bool hold(const QString& ip, int bindIndex, Reply reply);
    // The address's held replies, which it no longer holds.
    ByBindIndex take(const QString& ip);
    void clear();
    std::size_t dropped() const { return m_dropped; }  // since the last clear

private:
    QHash<QString, ByBindIndex> m_held;
    std::size_t m_dropped = 0;
};

}  // namespace zeph::discovery
