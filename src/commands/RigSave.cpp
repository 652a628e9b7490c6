/*
 * Saves the listed nodes of a rig to a file in three steps: a fresh reading of their settings,
 * rigOf to gather them, and write to put them on disk from a worker thread. saveRig asks for the
 * file name first and marks the save as interactive; saveRigTo does the work for a path already
 * known. The result goes out through ended, and report shows it to the user only for an
 * interactive save.
 */
#include "commands/RigSave.h"

#include <QDate>
#include <QSaveFile>
#include <QThread>
#include <memory>

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using discovery::Alert;

namespace {

const QString kNotSaved = QStringLiteral("Rig Not Saved");
const QString kTitle = QStringLiteral("Save Rig");
constexpr int kNamedAtMost = 20;  // nodes an alert names, then "…and N more"

// Of 23 names, 20 are shown and then "…and 3 more"; with exactly 20 no such line is added.
QString namedList(const QStringList& names) {
    QStringList shown = names.mid(0, kNamedAtMost);
    if (names.size() > kNamedAtMost)
        shown << QStringLiteral("…and %1 more").arg(names.size() - kNamedAtMost);
    return shown.join(QStringLiteral("\r"));
}

}  // namespace

RigSave::RigSave(discovery::Discovery& discovery, RigReading& reading, RigDialogs& dialogs,
                 QObject* parent)
    : QObject(parent), m_discovery(discovery), m_reading(reading), m_dialogs(dialogs) {
    connect(this, &RigSave::ended, this, &RigSave::report);
}

QString RigSave::suggestedFileName(const QDate& day) {
    return QStringLiteral("zeph-rig-%1.json").arg(day.toString(Qt::ISODate));
}

void RigSave::saveRig() {
    if (RigFetch::rigNodes(m_discovery.nodes()).isEmpty()) {
        m_discovery.alerts().run(Alert::refusal(
            kNotSaved, QStringLiteral("No node of the maker is listed.\rScan, then try again.")));
        return;
    }
    const QString path = m_discovery.gate().heldWhile([this] {
        return m_dialogs.saveRigFileName(suggestedFileName(QDate::currentDate()));
    });
    if (path.isEmpty()) return;
    // Set only once a path is chosen, so leaving the file dialogue does not mark a later saveRigTo
    // as interactive.
    m_interactive = true;
    saveRigTo(path);
}

void RigSave::saveRigTo(const QString& path) {
    m_path = path;
    const QStringList macs = RigFetch::rigNodes(m_discovery.nodes());
    m_reading.read(
        kTitle, macs,
        [this, macs] {
            QStringList unanswered;
            // The nodes are looked up again by MAC, since the list may have changed while the
            // reading ran.
            RigFile rig =
                rigOf(m_discovery, macs, m_reading.fetch().unanswered(), m_fixtures, unanswered);
            const int saved = static_cast<int>(rig.nodes.size());
            m_dialogs.showProgress(static_cast<int>(macs.size()),
                                   QStringLiteral("Writing %1…").arg(m_path));
            write(std::move(rig), m_path, [this, saved, unanswered](const QString& error) {
                // RigReading leaves the dialogue open after the reading, so it is closed here,
                // whether or not the write succeeded.
                m_dialogs.finishProgress();
                emit ended(error.isEmpty(), saved, unanswered, error);
            });
        },
        [this] {
            m_discovery.showOutcome(QStringLiteral("Save Rig cancelled: nothing written"));
            // A cancelled save emits no ended, so report cannot clear the flag; left set, it would
            // make the next saveRigTo show its result as interactive.
            m_interactive = false;
        });
}

RigFile RigSave::rigOf(discovery::Discovery& discovery, const QStringList& macs,
                       const QStringList& notAnswered, const Fixtures& fixtures,
                       QStringList& unanswered) {
    RigFile rig;
    rig.saved = QDateTime::currentDateTimeUtc();
    const int i = discovery.selectedInterface();
    const discovery::InterfaceLists& interfaces = discovery.interfaces();
    // With no interface selected the three interface texts stay empty, and the rig is saved all
    // the same.
    if (i >= 0) {
        rig.interfaceName = interfaces.interfaceNameList.value(i);
        rig.interfaceAddress = interfaces.interfaceAddressList.value(i);
        rig.interfaceSubnetMask = interfaces.interfaceSubnetList.value(i);
    }
    for (const QString& mac : macs) {
        const protocol::ArtNetNode* node = discovery.nodes().at(discovery.nodes().indexOfMac(mac));
        // notAnswered is checked as well as recordsArrived, because a node may still hold records
        // from an earlier reading. A node no longer listed has no name to show, so its MAC stands
        // in.
        if (!node || notAnswered.contains(mac) || !protocol::recordsArrived(*node)) {
            unanswered << (node ? discovery::nodeName(*node) : mac);
            continue;
        }
        RigNode entry = RigFile::nodeOf(*node);
        if (fixtures) entry.fixtures = fixtures(*node);
        rig.nodes.push_back(std::move(entry));
    }
    return rig;
}

// The worker touches only what its lambda holds: the rig moved into it, the path and the shared
// error text. That text is read only after the thread has finished, and done runs in this object's
// thread, so no lock is needed. An empty text means success.
void RigSave::write(RigFile rig, const QString& path, std::function<void(const QString&)> done) {
    auto error = std::make_shared<QString>();
    QThread* worker = QThread::create([rig = std::move(rig), path, error] {
        const QByteArray json = rig.toJson();
        QSaveFile file(path);
        // QSaveFile replaces the target only at commit, so a failed or short write leaves an
        // existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            *error = file.errorString();
    });
    connect(worker, &QThread::finished, this, [worker, error, done = std::move(done)] {
        worker->deleteLater();
        done(*error);
    });
    worker->start();
}

void RigSave::report(bool written, int saved, const QStringList& unanswered, const QString& error) {
    // Reads and clears the flag in one step, so each interactive save is reported once and the
    // next save starts unmarked.
    if (!std::exchange(m_interactive, false)) return;
    if (!written) {
        m_discovery.alerts().run(Alert::refusal(
            kNotSaved, QStringLiteral("Could not write %1:\r%2").arg(m_path, error)));
        return;
    }
    const QString nodes =
        saved == 1 ? QStringLiteral("1 node") : QStringLiteral("%1 nodes").arg(saved);
    if (unanswered.isEmpty()) {
        m_discovery.showOutcome(QStringLiteral("Rig of %1 saved to %2").arg(nodes, m_path));
        return;
    }
    m_discovery.showOutcome(QStringLiteral("Rig of %1 saved to %2; %3 did not answer")
                                .arg(nodes, m_path)
                                .arg(unanswered.size()));
    m_discovery.alerts().run({QStringLiteral("Rig Saved Without Some Nodes"),
                              QStringLiteral("%1 saved to %2.\rThese did not answer and are not in "
                                             "the file:\r%3")
                                  .arg(nodes, m_path, namedList(unanswered)),
                              {QStringLiteral("OK")},
                              discovery::AlertStyle::Informational});
}

}  // namespace zeph::commands
