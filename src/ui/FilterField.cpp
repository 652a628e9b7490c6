/*
 * Builds a table's filter line edit, with a window action that moves the focus there on the
 * platform's Find shortcuts.
 */
#include "ui/FilterField.h"

#include <QAction>
#include <QLineEdit>

namespace zeph::ui {

QLineEdit* makeFilterField(QWidget* window, QWidget* parent, const QString& objectName,
                           const QString& placeholder, const QString& toolTip) {
    auto* filter = new QLineEdit(parent);
    filter->setObjectName(objectName);
    filter->setPlaceholderText(placeholder);
    filter->setClearButtonEnabled(true);
    filter->setToolTip(toolTip);
    auto* find = new QAction(placeholder, window);
    find->setShortcuts(QKeySequence::Find);
    // An action's shortcut fires only once a widget holds the action; held by the window, it works
    // from every control.
    window->addAction(find);
    QObject::connect(find, &QAction::triggered, filter, [filter] {
        filter->setFocus(Qt::ShortcutFocusReason);
        filter->selectAll();
    });
    return filter;
}

}  // namespace zeph::ui
