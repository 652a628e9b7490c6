#pragma once
// File | Compare With Rig File…: the rig file read, every listed node of the
// maker read anew (RigReading), and the two compared (RigComparison). The
// comparison's rows then open their node, load a file node's values into the
// node's panels for review and Apply (Load File Values), or restore a
// replacement from a file node of its choosing (Restore From…): both by the
// load of the node settings backup, so its identity rule and the write
// confirmation hold.

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <set>

#include "commands/NodeSettingsBackup.h"
#include "commands/RigComparison.h"
#include "commands/RigFile.h"
#include "commands/RigReading.h"
#include "discovery/Discovery.h"

namespace zeph::commands {

class RigCompare : public QObject {
    Q_OBJECT
public:
    // answerMs: how long the opened node's records may take before a load gives up.
    RigCompare(discovery::Discovery& discovery, RigReading& reading, RigDialogs& dialogs,
               NodeSettingsBackup& backup, int answerMs, QObject* parent = nullptr);

    // The window connects compareWithRigFile to this.
    void compareWithRigFile();
    // Reads the rig file at path (an alert says why it cannot be), then the
    // nodes, then compares. False when the file was refused.
    bool compareWith(const QString& path);
    // The same file against the nodes as they are now.
    void compareAgain();

    bool hasFile() const { return m_file.has_value(); }
    const RigFile& file() const { return *m_file; }
    const QString& path() const { return m_path; }
    const RigComparison& comparison() const { return m_comparison; }

    // Actions on a row of comparison().
    void openNode(int row);
    void loadFileValues(int row);
    void restoreFrom(int row);

    // The file's node names as Restore From… offers them: the nodes whose
    // settings fit `node` (same type and firmware generation), by index.
    std::vector<int> fittingFileNodes(const protocol::ArtNetNode& node) const;

signals:
    // comparison() holds new rows.
    void compared();

private:
    void readNodes();
    protocol::ArtNetNode* networkNode(int row) const;
    // Opens the node, waits for its records to arrive anew, then loads the
    // file node's values into it.
    void loadAfterOpening(const QString& mac, int fileNode, std::optional<bool> takeIdentity);
    void recordShown(const QString& mac, protocol::SettingsRecordKind kind);
    void load();
    QString fileNodeText(int fileNode) const;

    discovery::Discovery& m_discovery;
    RigReading& m_reading;
    RigDialogs& m_dialogs;
    NodeSettingsBackup& m_backup;
    std::optional<RigFile> m_file;
    QString m_path;
    RigComparison m_comparison;

    // A load waiting for the opened node's records.
    struct PendingLoad {
        QString mac;
        int fileNode = -1;
        std::optional<bool> takeIdentity;
        std::set<protocol::SettingsRecordKind> awaited;
    };
    std::optional<PendingLoad> m_pending;
    QTimer m_loadTimeout;
};

}  // namespace zeph::commands
