#pragma once
// The node list: one ArtNetNode per answering node, in order of first reply,
// unique by IP address text and by MAC address; and the device table's model
// over it (row i is entry i). Each row also keeps when its node last replied
// to a poll, whether it has gone silent (offline) while polling continues,
// whether a second device answers at its address (a conflict) and whether it
// was told to wait in its boot loader; the Status column sums these up.

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Pace.h"
#include "protocol/ArtNetNode.h"

namespace zeph::discovery {

class NodeList : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column identifiers, in column order, and their headings.
    static const QStringList& columnIdentifiers();
    static const QStringList& columnTitles();
    // headerData() of this role gives a column's identifier.
    static constexpr int kColumnIdentifierRole = Qt::UserRole;
    // data() of this role: true while the row's node is offline.
    static constexpr int kOfflineRole = Qt::UserRole + 1;
    // data() of this role: the value a column sorts by (numbers where the
    // text would sort wrongly: addresses, universes, age).
    static constexpr int kSortRole = Qt::UserRole + 2;
    // data() of this role: the row's Status, as an int.
    static constexpr int kStatusRole = Qt::UserRole + 3;
    // A node that let this many polls in a row go unanswered is offline.
    static constexpr int kSilentPolls = 3;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // What the Status column says of a row: the first that holds, in this order.
    enum class Status { Conflict, BootLoader, Offline, Unconfirmed, OutsideSubnet, Online };
    static QString statusText(Status status);
    Status status(int row) const;
    // True when the node lies in the subnet of the interface in use; while
    // unset, every node does.
    using SubnetTest = std::function<bool(const protocol::ArtNetNode&)>;
    void setSubnetTest(SubnetTest test);

    // The list holds at most this many nodes.
    static constexpr int kMaxNodes = 10000;

    explicit NodeList(QObject* parent = nullptr);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text of the cell in the column with that identifier (empty for any
    // other); universes of the node's own reply only.
    static QString cellText(protocol::ArtNetNode& node, const QString& identifier);
    // "5, 6, 7, 8": port addresses as the DMX Ports panel numbers universes, one-based.
    static QString universeNumbers(const std::vector<int>& portAddresses);
    static int universeNumber(int portAddress) { return portAddress + 1; }
    // "Universe 5: Net 00, Sub-Net 0, Uni 4": a port address's universe number
    // and its Net/Sub-Net/Uni form, as the DMX Ports panel shows it.
    static QString universeDescription(int portAddress);
    // What the device-name cell adds while a write is unconfirmed.
    static QString unconfirmedMarker() { return QStringLiteral("  (write not confirmed)"); }
    // What it adds while two devices answer at the row's address.
    static QString conflictMarker() { return QStringLiteral("  (address conflict)"); }

    int size() const { return static_cast<int>(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    protocol::ArtNetNode* at(int row) const;
    // Row of the node with that IP address text, or -1. Constant time.
    int indexOf(const QString& ipAddress) const { return m_rows.value(ipAddress, -1); }
    // Row of the node with that MAC address text, or -1; never a row for the
    // all-zero MAC, which devices that know none send. Constant time.
    int indexOfMac(const QString& macAddress) const { return m_macRows.value(macAddress, -1); }
    // The node's MAC text as rows are found by it: empty for the all-zero MAC.
    static QString macKey(const protocol::ArtNetNode& node);

    // Between these, appended nodes are listed at once (size(), at() and
    // indexOf() see them at once) and the model is told of them and of row
    // updates later, together: at the end of the batch, or, while batches
    // follow each other closely, every kPublishIntervalMs. Batches nest.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();
    static constexpr int kPublishIntervalMs = 500;
    // Tells the model now of what batches left waiting (before a view row
    // is chosen by its node).
    void publish();

    // Appends a node whose address is not listed yet (inserts one row);
    // false, and nothing listed, when the list is full.
    bool append(std::unique_ptr<protocol::ArtNetNode> node);
    // The node at row was updated in place; its address or MAC may have changed.
    void rowUpdated(int row);
    // The node at row answered the latest poll: online, seen now.
    void replied(int row);
    // A poll is about to go out: the nodes that let kSilentPolls polls go
    // unanswered turn offline, and every Last Seen cell is refreshed.
    void pollSent();
    bool isOffline(int row) const;
    // The ports of a device bound to the row's node (Art-Net bind index 2 to
    // 255, one reply per group of ports): the Universes cell lists them after
    // the node's own, by bind index. Replaces what that bind index gave before.
    static constexpr int kFirstBoundIndex = 2;
    static constexpr int kLastBindIndex = 255;
    void setBoundPorts(int row, int bindIndex, std::vector<int> portAddresses);
    int offlineCount() const { return m_offlineCount; }
    // The node at that address was told to wait in its boot loader, where it
    // answers no poll: so it is shown until it replies to one again.
    void setBootLoader(const QString& ipAddress);
    bool isInBootLoader(int row) const;
    // Another device (by MAC) answered at the row's address: the row keeps its
    // node and is in conflict until the list is cleared. The other MAC is kept
    // for the tooltip; false when the row was in conflict already.
    bool setConflict(int row, const QString& otherMac);
    bool isConflicted(int row) const;
    // "02:7C:4D:01:00:02 and 02:7C:4D:01:00:03": the MACs answering at the row.
    QString conflictingMacs(int row) const;
    // What a row in conflict says in its tooltips.
    QString conflictToolTip(int row) const;
    // The addresses of the rows in conflict, in row order.
    QStringList conflictedAddresses() const;
    void removeAt(int row);
    void clear();

    // A settings write to the node at that address that its record did not
    // confirm (yet); the row says so until a confirmed write clears it.
    void setUnconfirmed(const QString& ipAddress, bool unconfirmed);
    bool isUnconfirmed(const QString& ipAddress) const { return m_unconfirmed.contains(ipAddress); }

private:
    // The model's rows: nodes appended in a batch are not yet among them.
    int shownRows() const { return m_shownRows; }
    void reindex();
    QString lastSeenText(int row) const;
    std::vector<int> portAddresses(int row) const;  // the node's own, then bound ones
    QString universesToolTip(int row) const;
    QString ageText(int row) const;
    QString statusToolTip(int row) const;
    qint64 ageMs(int row) const;

    struct Row {
        std::unique_ptr<protocol::ArtNetNode> node;
        qint64 seenMs = 0;     // of m_clock, at the last reply
        int answeredPoll = 0;  // m_poll at the last reply
        bool offline = false;
        bool bootLoader = false;
        QString conflictMac;  // another device's MAC at this address; empty: none
        std::map<int, std::vector<int>> boundPorts{};  // by bind index, at most 254
    };
    std::vector<Row> m_nodes;
    Clock m_clock;
    SubnetTest m_inSubnet;
    int m_poll = 0;  // polls sent since the list was cleared
    int m_offlineCount = 0;  // rows offline: kept as rows turn offline and back
    int m_shownRows = 0;
    int m_batchDepth = 0;
    Pace m_publishPace;
    std::vector<int> m_changed;  // rows updated in the batch
    QHash<QString, int> m_rows;     // by IP address
    QHash<QString, int> m_macRows;  // by MAC address
    QSet<QString> m_unconfirmed;  // IP addresses
};

}  // namespace zeph::discovery
