#pragma once
// Looks up the window's controls by outlet name (their objectName).

#include <QHash>
#include <QObject>
#include <QString>

namespace zeph::discovery {

class Outlets {
public:
    explicit Outlets(QObject* root) : m_root(root) {}

    // The child of the root with this objectName and type, or nullptr.
    template <typename T>
    T* get(const QString& name) const {
        QObject*& slot = m_cache[name];
        if (!slot) slot = m_root->findChild<QObject*>(name);
        return qobject_cast<T*>(slot);
    }

    QObject* root() const { return m_root; }

private:
    QObject* m_root;
    mutable QHash<QString, QObject*> m_cache;
};

}  // namespace zeph::discovery
