#pragma once
// Looks up a panel's controls by outlet name and remembers the names that
// the window does not have, so that a missing control shows up in tests
// instead of silently reading as empty.

#include <QStringList>

#include "discovery/Outlets.h"

namespace zeph::panels {

class OutletFinder {
public:
    explicit OutletFinder(const discovery::Outlets& outlets) : m_outlets(outlets) {}

    template <typename T>
    T* get(const QString& name) {
        T* control = m_outlets.get<T>(name);
        if (!control) m_missing << name;
        return control;
    }

    const QStringList& missing() const { return m_missing; }

private:
    const discovery::Outlets& m_outlets;
    QStringList m_missing;
};

}  // namespace zeph::panels
