#pragma once
// The user's edits in the settings panels that no write has taken yet:
// typing, clicks, pop-up choices and slider moves (nothing that code sets).
// Each changed control is shown in bold, with the form label that names it,
// and each tab that holds one carries a mark in its title. A fill of a panel
// or a write of its record clears the panel's marks.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace zeph::panels {

class UnappliedChanges : public QObject {
    Q_OBJECT
public:
    // What a tab's title carries while the tab holds unapplied changes.
    static QString tabMark() { return QStringLiteral(" \u2022"); }

    // Edits of the controls inside `panels` count, apart from those inside
    // `ignored` (controls with commands of their own); `tabs` hold the panels.
    UnappliedChanges(const QList<QTabWidget*>& tabs, const QList<QWidget*>& panels,
                     const QList<QWidget*>& ignored, QObject* parent = nullptr);

    bool any() const { return !m_controls.isEmpty() || !m_panels.isEmpty(); }
    // Some panel of `panels` holds a change.
    bool in(const QList<const QWidget*>& panels) const;
    // The titles (without the mark) of the tabs whose changes lie in
    // `panels`, in tab order.
    QStringList tabsOf(const QList<const QWidget*>& panels) const;
    // The panels hold changes as a whole (values loaded from a file).
    void markPanels(const QList<const QWidget*>& panels);
    // The panels' changes are applied, discarded or replaced by a fill.
    void clear(const QList<const QWidget*>& panels);
    void clearAll();

signals:
    void changed();

private:
    void noteEdit(QWidget* control);
    // The tracked panel that holds the widget, or nullptr.
    const QWidget* panelOf(const QWidget* widget) const;
    void showMark(QWidget* control, bool marked);
    void showTabMarks();
    // The tab page holds a change in one of `panels`.
    bool pageHolds(const QWidget* page, const QList<const QWidget*>& panels) const;
    static QString bareTitle(const QTabWidget& tabs, int index);

    QList<QTabWidget*> m_tabs;
    QList<const QWidget*> m_tracked;
    QHash<QWidget*, const QWidget*> m_controls;  // changed control -> its panel
    QSet<const QWidget*> m_panels;               // changed as a whole
};

}  // namespace zeph::panels
