#pragma once
// File | Save Node Settings… and File | Load Node Settings…: the selected
// node's records to a file (NodeSettingsFile), and a file's records into the
// selected node's stored records, for review in its panels. A load sends
// nothing: the user's Apply writes the records through the normal write and
// read-back. While a dialogue is open, received datagrams wait, as they do
// for an alert.

#include <QObject>
#include <QString>

#include "commands/NodeSettingsFile.h"
#include "commands/SettingsFileDialogs.h"
#include "commands/WriteConfirmation.h"
#include "discovery/Discovery.h"
#include "discovery/PanelFills.h"
#include "panels/PanelBindings.h"

namespace zeph::commands {

class NodeSettingsBackup : public QObject {
    Q_OBJECT
public:
    // A settings file is a few kilobytes; anything much larger is not one.
    static constexpr qint64 kMaxFileBytes = 1 << 20;
    // The title of the alert that refuses a load.
    static QString notLoadedTitle() { return QStringLiteral("Settings Not Loaded"); }

    // fills: the fills the reply dispatch uses; panels: for the names a load
    // takes with the network identity; confirmation: no load while a write
    // to the node is being read back (its answer would refill the panels).
    NodeSettingsBackup(discovery::Discovery& discovery, discovery::PanelFills& fills,
                       panels::PanelBindings& panels, WriteConfirmation& confirmation,
                       SettingsFileDialogs& dialogs, QObject* parent = nullptr);

    // The window connects saveNodeSettings and loadNodeSettings to these.
    void saveNodeSettings();
    void loadNodeSettings();

    // "FOH Bridge 02-7C-4D-01-00-02.json": a file name for the node's settings.
    static QString suggestedFileName(const protocol::ArtNetNode& node);

    // Loads the file's records into the node's stored records and panels for
    // review, as Load Node Settings does (nothing is sent). Refused, the
    // alert says why, while the node's records have not arrived or a write
    // to it is being read back, and when the file does not fit it (`source`
    // names the file there). Without takeIdentity the load dialogue asks.
    void loadInto(protocol::ArtNetNode& node, const NodeSettingsFile& file, const QString& source,
                  std::optional<bool> takeIdentity);

    // Unapplied changes of the node are discarded: the records a load put
    // into it, whose panels still hold the load, go back to what the node
    // sent, so that they are not shown as the node's when it opens again.
    void discardLoad(protocol::ArtNetNode& node);

private:
    // The selected node with every record it works with; nullptr after the
    // alert that says why not (message: the alert's title).
    protocol::ArtNetNode* nodeWithRecords(const QString& message);
    // The file read; nothing after the alert that says why not.
    std::optional<NodeSettingsFile> readFile(const QString& path);
    // A load may go into the node now; false after the alert that says why not.
    bool mayLoadInto(const protocol::ArtNetNode& node);
    void load(protocol::ArtNetNode& node, const NodeSettingsFile& file, bool takeIdentity);
    void refuse(const QString& message, const QString& why);
    QString loadQuestion(const NodeSettingsFile& file, const protocol::ArtNetNode& node) const;
    void showNames(const NodeSettingsFile& file, bool pixel);

    discovery::Discovery& m_discovery;
    discovery::PanelFills& m_fills;
    panels::PanelBindings& m_panels;
    WriteConfirmation& m_confirmation;
    SettingsFileDialogs& m_dialogs;
    // The node's records from before the last load, by kind.
    struct BeforeLoad {
        std::string mac;
        std::vector<std::pair<protocol::SettingsRecordKind, std::vector<std::uint8_t>>> records;
    };
    BeforeLoad m_beforeLoad;
};

}  // namespace zeph::commands
