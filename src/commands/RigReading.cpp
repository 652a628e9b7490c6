/*
 * Ties one fetch to the progress dialogue: read opens the dialogue, forwards the fetch's progress
 * to it, and hands over to the caller's callback at the end or on Cancel. The connections last for
 * one read only.
 */
#include "commands/RigReading.h"

namespace zeph::commands {

RigReading::RigReading(RigFetch& fetch, RigDialogs& dialogs, QObject* parent)
    : QObject(parent), m_fetch(fetch), m_dialogs(dialogs) {}

QString RigReading::progressText(int done, int total) {
    return QStringLiteral("Reading the settings of %1 %2: %3 done")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("node") : QStringLiteral("nodes"))
        .arg(done);
}

void RigReading::read(const QString& title, const QStringList& macs, std::function<void()> then,
                      std::function<void()> cancelled) {
    for (const QMetaObject::Connection& c : m_connections) disconnect(c);
    m_connections.clear();
    const auto end = [this] {
        for (const QMetaObject::Connection& c : m_connections) disconnect(c);
        m_connections.clear();
    };
    m_dialogs.startProgress(title, progressText(0, static_cast<int>(macs.size())),
                            static_cast<int>(macs.size()), [this, end, cancelled] {
                                // The fetch is stopped first, so a finished() already scheduled is
                                // dropped.
                                m_fetch.cancel();
                                end();
                                m_dialogs.finishProgress();
                                cancelled();
                            });
    m_connections << connect(&m_fetch, &RigFetch::progressed, this, [this](int done, int total) {
        m_dialogs.showProgress(done, progressText(done, total));
    });
    m_connections << connect(&m_fetch, &RigFetch::finished, this, [end, then] {
        // Disconnects before then() runs: then() may start another read, whose new connections
        // must stay.
        end();
        then();
    });
    // Last, because start emits progressed at once.
    m_fetch.start(macs);
}

}  // namespace zeph::commands
