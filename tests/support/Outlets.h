#pragma once
// The window's controls by outlet name, for tests and documentation tooling:
// the few operations a test performs on them whatever their widget class.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace zeph::testing {

class Outlets {
public:
    explicit Outlets(QObject* root) : m_root(root) {}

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

    void setEnabled(const QString& name, bool enabled);

    int currentIndex(const QString& name) const;
    void setCurrentIndex(const QString& name, int index);

private:
    // The root's child with this objectName (looked up once), or nullptr.
    QObject* lookup(const QString& name) const;
    void reportMissing(const QString& name) const;

    QObject* m_root;
    mutable QHash<QString, QObject*> m_cache;
    mutable QSet<QString> m_reported;
};

}  // namespace zeph::testing
