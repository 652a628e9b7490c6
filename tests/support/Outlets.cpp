/*
 * Reads and changes window controls by object name, whatever their widget class. Each call
 * resolves the name through get(), which uses the cached lookup(), casts to the wanted type and
 * reports a failure once. A missing control therefore gives a neutral result and a warning, and
 * the test goes on to fail at its own check.
 */
#include "support/Outlets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtDebug>

#include "panels/ControlValues.h"

namespace zeph::testing {

QObject* Outlets::lookup(const QString& name) const {
    // A reference into the cache, so the search below fills the entry in place. A found pointer is
    // kept for good, so controls must outlive this object; a null entry is searched again on the
    // next call, which finds controls created later.
    QObject*& slot = m_cache[name];
    if (!slot) slot = m_root->findChild<QObject*>(name);
    return slot;
}

// Also reached when the object exists but is not of the requested class, because get() reports any
// failed cast.
void Outlets::reportMissing(const QString& name) const {
    if (m_reported.contains(name)) return;
    m_reported.insert(name);
    qWarning().noquote() << "zeph: missing outlet" << name;
}

QWidget* Outlets::widget(const QString& name) const { return get<QWidget>(name); }

QString Outlets::text(const QString& name) const {
    QObject* o = get<QObject>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(o)) return e->toPlainText();
    if (auto* e = qobject_cast<QLabel*>(o)) return e->text();
    if (auto* e = qobject_cast<QAbstractButton*>(o)) return e->text();
    if (auto* e = qobject_cast<QGroupBox*>(o)) return e->title();
    if (auto* e = qobject_cast<QComboBox*>(o)) return e->currentText();
    // Reached for a missing outlet and for a class not handled above, so an empty result does not
    // prove that the control exists.
    return {};
}

// Tries the classes in turn. A combo box is readable through text() but is not handled here; its
// choice is set by setCurrentIndex().
void Outlets::setText(const QString& name, const QString& text) {
    QObject* o = get<QObject>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        panels::setText(e, text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        panels::setText(e, text);
    } else if (auto* e = qobject_cast<QTextEdit*>(o)) {
        e->setPlainText(text);
    } else if (auto* e = qobject_cast<QLabel*>(o)) {
        panels::setText(e, text);
    } else if (auto* e = qobject_cast<QAbstractButton*>(o)) {
        panels::setText(e, text);
    } else if (auto* e = qobject_cast<QGroupBox*>(o)) {
        panels::setText(e, text);
    }
}

bool Outlets::isChecked(const QString& name) const {
    auto* b = get<QAbstractButton>(name);
    return b && b->isChecked();
}

void Outlets::setChecked(const QString& name, bool on) { panels::setChecked(get<QAbstractButton>(name), on); }

void Outlets::setShown(const QString& name, bool shown) {
    if (QWidget* w = widget(name)) w->setVisible(shown);
}

bool Outlets::isShown(const QString& name) const { return panels::isShown(widget(name)); }

void Outlets::setEnabled(const QString& name, bool enabled) {
    QWidget* w = widget(name);
    if (!w) return;
    w->setEnabled(enabled);
}

int Outlets::currentIndex(const QString& name) const {
    auto* c = get<QComboBox>(name);
    // -1 is also what Qt returns for a combo box without a current item.
    return c ? c->currentIndex() : -1;
}

void Outlets::setCurrentIndex(const QString& name, int index) {
    // Does not emit activated(), so code that waits for a user's choice is not triggered.
    if (auto* c = get<QComboBox>(name)) c->setCurrentIndex(index);
}

}  // namespace zeph::testing
