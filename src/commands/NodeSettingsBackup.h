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

private:
    // The selected node with every record it works with; nullptr after the
    // alert that says why not (message: the alert's title).
    protocol::ArtNetNode* nodeWithRecords(const QString& message);
    // The file read and checked against the node; nothing after the alert.
    std::optional<NodeSettingsFile> readFile(const QString& path, const protocol::ArtNetNode& node);
    void refuse(const QString& message, const QString& why);
    QString loadQuestion(const NodeSettingsFile& file, const protocol::ArtNetNode& node) const;
    void showNames(const NodeSettingsFile& file, bool pixel);
    // Runs a dialogue with the received datagrams held.
    template <class Dialogue>
    auto held(Dialogue dialogue);

    discovery::Discovery& m_discovery;
    discovery::PanelFills& m_fills;
    panels::PanelBindings& m_panels;
    WriteConfirmation& m_confirmation;
    SettingsFileDialogs& m_dialogs;
};

}  // namespace zeph::commands
