/*
 * Remembers which settings the user has edited and shows it by bold controls and labels and a mark
 * on the tab titles. User signals lead to noteEdit or noteEntry, which record the control, mark
 * it, refresh the tabs and emit changed. Three records are kept apart: edited controls with their
 * panel, panels marked as a whole, and entries that have their own command. The first two are
 * dropped by clear, the entries by clearEntries. Tab marks are recomputed from these records, so a
 * record must be updated before showTabMarks runs.
 */
#include "panels/UnappliedChanges.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace zeph::panels {

namespace {

// A container counts as inside itself, so a field listed directly is matched as well as the
// children of a listed widget.
bool inside(const QWidget* widget, const QList<QWidget*>& containers) {
    for (const QWidget* container : containers) {
        if (container == widget || container->isAncestorOf(widget)) return true;
    }
    return false;
}

void setBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    if (font.bold() == bold) return;
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace

UnappliedChanges::UnappliedChanges(const QList<QTabWidget*>& tabs, const QList<QWidget*>& panels,
                                   const QList<QLineEdit*>& ownCommands, QObject* parent)
    : QObject(parent), m_tabs(tabs), m_ownCommands(ownCommands) {
    // Entries with their own command are left out of the panel connections below; otherwise typing
    // in one would also count as an edit of its panel.
    const QList<QWidget*> ignored(ownCommands.begin(), ownCommands.end());
    // textEdited reports typing but not setText, so filling a field from code leaves no mark.
    for (QLineEdit* entry : ownCommands)
        connect(entry, &QLineEdit::textEdited, this, [this, entry] { noteEntry(entry); });
    for (QWidget* panel : panels) {
        m_tracked << panel;
        const auto note = [this](QWidget* control) { return [this, control] { noteEdit(control); }; };
        for (auto* field : panel->findChildren<QLineEdit*>()) {
            if (!inside(field, ignored)) connect(field, &QLineEdit::textEdited, this, note(field));
        }
        // Check boxes, radio buttons and the steppers edit; a command button
        // (a snapshot, an update) does not.
        for (auto* button : panel->findChildren<QAbstractButton*>()) {
            if ((button->isCheckable() || button->autoRepeat()) && !inside(button, ignored))
                connect(button, &QAbstractButton::clicked, this, note(button));
        }
        for (auto* popUp : panel->findChildren<QComboBox*>()) {
            // activated is sent for the user's choice even if the same item is chosen again, so
            // that also counts as an edit.
            if (!inside(popUp, ignored)) connect(popUp, &QComboBox::activated, this, note(popUp));
        }
        // actionTriggered: the user's drag, click or key, not setValue from code.
        for (auto* slider : panel->findChildren<QAbstractSlider*>()) {
            if (!inside(slider, ignored))
                connect(slider, &QAbstractSlider::actionTriggered, this, note(slider));
        }
    }
}

// The first tracked panel containing the widget wins. A panel is not its own ancestor, so passing
// a panel does not return that panel itself.
const QWidget* UnappliedChanges::panelOf(const QWidget* widget) const {
    for (const QWidget* panel : m_tracked) {
        if (panel->isAncestorOf(widget)) return panel;
    }
    return nullptr;
}

void UnappliedChanges::noteEdit(QWidget* control) {
    // Further edits of a marked control end here, so changed is emitted once and not at every
    // keystroke.
    if (m_controls.contains(control)) return;
    const QWidget* panel = panelOf(control);
    if (!panel) return;
    m_controls.insert(control, panel);
    showMark(control, panel, true);
    showTabMarks();
    emit changed();
}

void UnappliedChanges::noteEntry(QLineEdit* entry) {
    if (m_entries.contains(entry)) return;
    m_entries.insert(entry);
    // The entry may lie outside the tracked panels. showMark then gets a null panel and makes just
    // the entry bold.
    showMark(entry, panelOf(entry), true);
    showTabMarks();
    emit changed();
}

bool UnappliedChanges::holdsEntries(const QWidget* panel) const {
    for (const QLineEdit* entry : m_entries) {
        if (panel->isAncestorOf(entry)) return true;
    }
    return false;
}

QStringList UnappliedChanges::entryNames() const {
    QStringList names;
    // Walks the list given at construction, which gives the names a fixed order.
    for (QLineEdit* entry : m_ownCommands) {
        if (!m_entries.contains(entry)) continue;
        // The object name stands in where no label has the entry as its buddy. A label "&Name:"
        // yields "Name".
        QString name = entry->objectName();
        if (const QWidget* panel = panelOf(entry)) {
            for (const QLabel* label : panel->findChildren<QLabel*>()) {
                if (label->buddy() == entry) name = label->text().remove(QLatin1Char('&'));
            }
        }
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        names << name;
    }
    return names;
}

QStringList UnappliedChanges::tabsWithEntries(const QList<const QWidget*>& panels,
                                              const QList<QLineEdit*>& sentEntries) const {
    return tabsWhere([&](const QWidget* page) {
        return pageHolds(page, panels) || pageHoldsEntry(page, sentEntries);
    });
}

void UnappliedChanges::clearEntries(const QList<QLineEdit*>& entries) {
    bool cleared = false;
    for (QLineEdit* entry : entries) {
        // Entries without a mark are skipped, and if none had one, no signal is sent.
        if (!m_entries.remove(entry)) continue;
        showMark(entry, panelOf(entry), false);
        cleared = true;
    }
    if (!cleared) return;
    showTabMarks();
    emit changed();
}

bool UnappliedChanges::in(const QList<const QWidget*>& panels) const {
    for (const QWidget* panel : panels) {
        if (m_panels.contains(panel)) return true;
    }
    // Iterating the map yields its values, here the panels of the edited controls.
    for (const QWidget* panel : m_controls) {
        if (panels.contains(panel)) return true;
    }
    return false;
}

bool UnappliedChanges::pageHolds(const QWidget* page, const QList<const QWidget*>& panels) const {
    for (const QWidget* panel : panels) {
        // The page may be the panel itself or contain it. Panels are asked one at a time, so that
        // a change elsewhere does not count for this page.
        if ((page == panel || page->isAncestorOf(panel)) && in({panel})) return true;
    }
    return false;
}

QString UnappliedChanges::bareTitle(const QTabWidget& tabs, int index) {
    QString title = tabs.tabText(index);
    // Removes the mark before a title is compared or rebuilt, so that repeated refreshes do not
    // append it twice.
    if (title.endsWith(tabMark())) title.chop(tabMark().size());
    return title;
}

bool UnappliedChanges::pageHoldsEntry(const QWidget* page, const QList<QLineEdit*>& except) const {
    for (QLineEdit* entry : m_entries) {
        if (!except.contains(entry) && page->isAncestorOf(entry)) return true;
    }
    return false;
}

QStringList UnappliedChanges::tabsWhere(const std::function<bool(const QWidget*)>& holds) const {
    QStringList titles;
    for (const QTabWidget* tabs : m_tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (holds(tabs->widget(i))) titles << bareTitle(*tabs, i).remove(QLatin1Char('&'));
        }
    }
    return titles;
}

QStringList UnappliedChanges::tabsOf(const QList<const QWidget*>& panels) const {
    return tabsWhere([&](const QWidget* page) { return pageHolds(page, panels); });
}

// Records a change that belongs to no single control: the tabs get their mark, but nothing turns
// bold.
void UnappliedChanges::markPanels(const QList<const QWidget*>& panels) {
    for (const QWidget* panel : panels) m_panels.insert(panel);
    showTabMarks();
    emit changed();
}

bool UnappliedChanges::markedAsWhole(const QList<const QWidget*>& panels) const {
    return std::any_of(panels.begin(), panels.end(),
                       [this](const QWidget* panel) { return m_panels.contains(panel); });
}

void UnappliedChanges::clear(const QList<const QWidget*>& panels) {
    if (!in(panels)) return;
    // erase returns the next element, so the iterator advances by hand only when nothing is
    // removed. The mark is taken off first, while key and panel are still available.
    for (auto it = m_controls.begin(); it != m_controls.end();) {
        if (panels.contains(it.value())) {
            showMark(it.key(), it.value(), false);
            it = m_controls.erase(it);
        } else {
            ++it;
        }
    }
    for (const QWidget* panel : panels) m_panels.remove(panel);
    showTabMarks();
    emit changed();
}

// Can emit changed twice, and at the first signal the entries are still recorded.
void UnappliedChanges::clearAll() {
    clear(m_tracked);
    clearEntries(m_ownCommands);
}

void UnappliedChanges::showMark(QWidget* control, const QWidget* panel, bool marked) {
    setBold(control, marked);
    if (!panel) return;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->buddy() == control) setBold(label, marked);
    }
}

void UnappliedChanges::showTabMarks() {
    for (QTabWidget* tabs : m_tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QWidget* page = tabs->widget(i);
            const bool holds = pageHolds(page, m_tracked) || pageHoldsEntry(page);
            const QString title = bareTitle(*tabs, i) + (holds ? tabMark() : QString());
            // Leaves a tab alone when its title is already right.
            if (title != tabs->tabText(i)) tabs->setTabText(i, title);
        }
    }
}

}  // namespace zeph::panels
