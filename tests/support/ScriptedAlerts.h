#pragma once
// Alerts for tests: records every alert and answers with scripted buttons
// (the default, the first button, once the script is used up).

#include <QList>
#include <QStringList>
#include <functional>

#include "discovery/Alerts.h"

namespace zeph::testing {

class ScriptedAlerts : public discovery::Alerts {
public:
    int run(const discovery::Alert& alert) override {
        m_shown.append(alert);
        if (m_whileOpen) m_whileOpen(alert);
        if (m_answers.isEmpty()) return 0;
        const int index = alert.buttons.indexOf(m_answers.takeFirst());
        return index < 0 ? 0 : index;
    }

    // Button texts to answer with, in order.
    void answer(const QStringList& buttons) { m_answers += buttons; }
    // Runs while an alert is open (to let datagrams arrive meanwhile).
    void whileOpen(std::function<void(const discovery::Alert&)> f) { m_whileOpen = std::move(f); }

    const QList<discovery::Alert>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QList<discovery::Alert> m_shown;
    QStringList m_answers;
    std::function<void(const discovery::Alert&)> m_whileOpen;
};

}  // namespace zeph::testing
