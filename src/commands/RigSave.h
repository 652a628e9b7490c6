#pragma once
// File | Save Rig…: every listed node of the maker is asked for its settings
// records (RigReading, with progress and Cancel), and those that answered go
// into one rig file (RigFile), written on a worker thread so that a large
// rig's file does not stall the window. The nodes that did not answer are
// named at the end; they are not in the file.

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "commands/RigFile.h"
#include "commands/RigReading.h"
#include "discovery/Discovery.h"

namespace zeph::commands {

class RigSave : public QObject {
    Q_OBJECT
public:
    // A node's RDM fixtures, when they are known (the RDM side answers).
    using Fixtures = std::function<std::optional<QJsonArray>(const protocol::ArtNetNode&)>;

    RigSave(discovery::Discovery& discovery, RigReading& reading, RigDialogs& dialogs,
            QObject* parent = nullptr);
    void setFixtures(Fixtures fixtures) { m_fixtures = std::move(fixtures); }

    // The window connects saveRig to this: asks where, reads, writes, and
    // reports in the window (an alert names the nodes that did not answer).
    void saveRig();
    // Reads the listed nodes and writes the rig file to path, with no
    // dialogue but the progress; ended() says how it went.
    void saveRigTo(const QString& path);

    // "zeph-rig-2024-05-01.json".
    static QString suggestedFileName(const QDate& day);
    // The rig of the listed nodes with these MACs, from the selected
    // interface, but for those that did not answer (by MAC: a node keeps
    // the records of an earlier reading, which are not the rig's now); their
    // names go into `unanswered`.
    static RigFile rigOf(discovery::Discovery& discovery, const QStringList& macs,
                         const QStringList& notAnswered, const Fixtures& fixtures,
                         QStringList& unanswered);
    // Writes the rig's JSON to path on a worker thread; `done` runs on this
    // object's thread with the error text (empty: written).
    void write(RigFile rig, const QString& path, std::function<void(const QString& error)> done);

signals:
    // written: the file holds `saved` nodes; `unanswered` names the others
    // ("FOH Bridge (10.77.0.11)"); error: why nothing was written.
    void ended(bool written, int saved, const QStringList& unanswered, const QString& error);

private:
    void report(bool written, int saved, const QStringList& unanswered, const QString& error);

    discovery::Discovery& m_discovery;
    RigReading& m_reading;
    RigDialogs& m_dialogs;
    Fixtures m_fixtures;
    QString m_path;
    bool m_interactive = false;  // report in the window
};

}  // namespace zeph::commands
