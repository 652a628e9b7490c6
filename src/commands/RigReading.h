#pragma once
// A fetch of many nodes' settings records in the progress dialogue, with
// Cancel: what Save Rig, Compare With Rig File and Apply To Selected do
// before anything else.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "commands/RigDialogs.h"
#include "commands/RigFetch.h"

namespace zeph::commands {

class RigReading : public QObject {
    Q_OBJECT
public:
    RigReading(RigFetch& fetch, RigDialogs& dialogs, QObject* parent = nullptr);

    // Reads the nodes (by MAC) under the progress dialogue titled `title`:
    // `then` runs once every node has answered or been given up, with the
    // dialogue still open for what follows (finishProgress closes it);
    // `cancelled` runs after Cancel, the dialogue closed.
    void read(const QString& title, const QStringList& macs, std::function<void()> then,
              std::function<void()> cancelled);

    RigFetch& fetch() { return m_fetch; }

private:
    static QString progressText(int done, int total);

    RigFetch& m_fetch;
    RigDialogs& m_dialogs;
    QList<QMetaObject::Connection> m_connections;  // of the read under way
};

}  // namespace zeph::commands
