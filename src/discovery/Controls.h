#pragma once
// The window's controls by outlet name, with the few operations the
// controller performs on them whatever their widget class.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace zeph::discovery {

class Controls {
public:
    explicit Controls(QObject* root) : m_root(root) {}

    // The outlet as T; a missing outlet is reported once on the debug output.
    template <typename T>
    T* get(const QString& name) const {
        T* control = qobject_cast<T*>(lookup(name));
        if (!control) reportMissing(name);
        return control;
    }
    QWidget* widget(const QString& name) const;
    QObject* root() const { return m_root; }

    // Text of a line edit, label, plain-text editor or button.
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);

    bool isChecked(const QString& name) const;
    // Switching a button of an exclusive group off lifts the exclusivity for it.
    void setChecked(const QString& name, bool on);

    // The window hides a tab while all its views are hidden.
    void setShown(const QString& name, bool shown);
    bool isShown(const QString& name) const;

    // Outlets whose behaviour is not built yet stay disabled.
    void setEnabled(const QString& name, bool enabled);
    void setPending(const QSet<QString>& names) { m_pending = names; }
    bool isPending(const QString& name) const { return m_pending.contains(name); }

    int currentIndex(const QString& name) const;
    void setCurrentIndex(const QString& name, int index);

private:
    // The root's child with this objectName (looked up once), or nullptr.
    QObject* lookup(const QString& name) const;
    void reportMissing(const QString& name) const;

    QObject* m_root;
    mutable QHash<QString, QObject*> m_cache;
    QSet<QString> m_pending;
    mutable QSet<QString> m_reported;
};

// Every outlet name that comes in a DMX copy and a pixel-controller copy.
inline QString voxirTwin(const QString& name) { return name + QStringLiteral("Voxir"); }

}  // namespace zeph::discovery
