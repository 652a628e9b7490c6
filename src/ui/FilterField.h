#pragma once
// The filter field above a table: its placeholder, a clear button, the
// tooltip; the platform's Find key (Ctrl+F) anywhere in the window moves to
// it with its text selected (an action of the window, named after the
// placeholder).

#include <QString>

class QLineEdit;
class QWidget;

namespace zeph::ui {

QLineEdit* makeFilterField(QWidget* window, QWidget* parent, const QString& objectName,
                           const QString& placeholder, const QString& toolTip);

}  // namespace zeph::ui
