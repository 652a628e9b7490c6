#pragma once
// A rig file beside the nodes on the network: each node of the file is paired
// with a listed node by MAC address, then by short name, then by IP address,
// and each pair compared field by field (the names and model from the poll
// reply, every field of the settings records the node works with). No
// widgets here: the comparison dock and the command line show the rows.
//
//   same      the node holds what the file holds (another device that holds
//             it, a spare restored from the file, says so in its note)
//   differs   the node holds other values: each field, file value → network value
//   missing   in the file, not answering (or its settings did not arrive)
//   new       answering, not in the file
//   replaced  another device (another MAC) at the file node's name or address,
//             holding other values

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "commands/RigFile.h"
#include "protocol/ArtNetNode.h"

namespace zeph::commands {

enum class RigStatus { Same, Differs, Missing, New, Replaced };
inline constexpr std::array<RigStatus, 5> kRigStatuses{RigStatus::Same, RigStatus::Differs,
                                                       RigStatus::Missing, RigStatus::New,
                                                       RigStatus::Replaced};

struct RigDifference {
    QString field;  // "port 2 universe", "short name"
    QString fileValue;
    QString networkValue;
    bool operator==(const RigDifference&) const = default;
};

struct RigRow {
    RigStatus status = RigStatus::Same;
    int fileNode = -1;    // in the rig file's nodes; -1 for a new node
    QString networkMac;   // of the listed node; empty for a missing one
    QString name;         // the network's, else the file's (shown form)
    QString ipAddress;
    QString mac;          // the network's, else the file's
    QList<RigDifference> differences;
    QString note;         // "another device: …", "its settings did not arrive"

    // "port 2 universe: 9 → 10; short name: A → B".
    QString differencesText() const;
};

class RigComparison {
public:
    // The network: the listed nodes of the maker (other makers' nodes are no
    // part of a rig), each with the records it works with if they arrived;
    // those whose MACs are in `unanswered` did not answer this reading (what
    // they hold is an earlier one's).
    static RigComparison of(const RigFile& file,
                            const std::vector<const protocol::ArtNetNode*>& network,
                            const QStringList& unanswered = {});

    static QString statusText(RigStatus status);  // "same", "differs", …
    // Rows by IP address.
    const QList<RigRow>& rows() const { return m_rows; }
    int count(RigStatus status) const;
    bool allSame() const { return count(RigStatus::Same) == m_rows.size(); }
    // "100 nodes: 95 same, 3 differ, 1 missing, 0 new, 1 replaced".
    QString countsText() const;
    // The comparison as lines of text, for the command line: the counts,
    // then each row that is not the same (or every row, when asked).
    QStringList lines(bool everyRow) const;

private:
    QList<RigRow> m_rows;
};

}  // namespace zeph::commands
