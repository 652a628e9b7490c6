#pragma once
// The user's edits in the settings panels that no write has taken yet:
// typing, clicks, pop-up choices and slider moves (nothing that code sets).
// Each changed control is shown in bold, with the form label that names it,
// and each tab that holds one carries a mark in its title. A fill of a panel
// or a write of its record clears the panel's marks. Entries that go with a
// command of their own (the address, the names) are marked the same way but
// kept apart: no settings write takes them.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QTabWidget;
class QWidget;

namespace zeph::panels {

class UnappliedChanges : public QObject {
    Q_OBJECT
public:
    // What a tab's title carries while the tab holds unapplied changes.
    static QString tabMark() { return QStringLiteral(" \u2022"); }

    // Edits of the controls inside `panels` count, those of `ownCommands`
    // (line edits with commands of their own) as entries; `tabs` hold the
    // panels.
    UnappliedChanges(const QList<QTabWidget*>& tabs, const QList<QWidget*>& panels,
                     const QList<QLineEdit*>& ownCommands, QObject* parent = nullptr);

    bool any() const {
        return !m_controls.isEmpty() || !m_panels.isEmpty() || !m_entries.isEmpty();
    }
    // Some panel of `panels` holds a change.
    bool in(const QList<const QWidget*>& panels) const;
    // The titles (without the mark) of the tabs whose changes lie in
    // `panels`, in tab order.
    QStringList tabsOf(const QList<const QWidget*>& panels) const;
    // tabsOf, and the tabs holding typed entries other than `sentEntries`.
    QStringList tabsWithEntries(const QList<const QWidget*>& panels,
                                const QList<QLineEdit*>& sentEntries) const;
    // The panels hold changes as a whole (values loaded from a file); some
    // of `panels` is marked so.
    void markPanels(const QList<const QWidget*>& panels);
    bool markedAsWhole(const QList<const QWidget*>& panels) const;
    // The panels' changes are applied, discarded or replaced by a fill;
    // their typed entries stay.
    void clear(const QList<const QWidget*>& panels);
    // Every change and entry.
    void clearAll();

    // Typed entries: the panel holds one; their form labels (without the
    // colon) in the order given; the entries sent by their command.
    bool holdsEntries(const QWidget* panel) const;
    QStringList entryNames() const;
    void clearEntries(const QList<QLineEdit*>& entries);

signals:
    void changed();

private:
    void noteEdit(QWidget* control);
    void noteEntry(QLineEdit* entry);
    // The tracked panel that holds the widget, or nullptr.
    const QWidget* panelOf(const QWidget* widget) const;
    void showMark(QWidget* control, const QWidget* panel, bool marked);
    void showTabMarks();
    // The tab page holds a change in one of `panels`.
    bool pageHolds(const QWidget* page, const QList<const QWidget*>& panels) const;
    bool pageHoldsEntry(const QWidget* page, const QList<QLineEdit*>& except = {}) const;
    // The titles of the tabs whose page satisfies `holds`, in tab order.
    QStringList tabsWhere(const std::function<bool(const QWidget* page)>& holds) const;
    static QString bareTitle(const QTabWidget& tabs, int index);

    QList<QTabWidget*> m_tabs;
    QList<const QWidget*> m_tracked;
    QHash<QWidget*, const QWidget*> m_controls;  // changed control -> its panel
    QSet<const QWidget*> m_panels;               // changed as a whole
    QList<QLineEdit*> m_ownCommands;             // in the order given
    QSet<QLineEdit*> m_entries;                  // typed since the last fill or command
};

}  // namespace zeph::panels
