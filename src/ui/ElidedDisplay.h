#pragma once
// Shows a read-only field's whole text: a text wider than the field is drawn
// cut at the right with "…" while the field has no focus, and the whole text
// is the field's tooltip. With focus the field scrolls as a line edit does,
// so the text can be read with the cursor keys. The field's text is never
// changed.

#include <QObject>
#include <QString>

class QLineEdit;
class QRect;

namespace zeph::ui {

class ElidedDisplay : public QObject {
    Q_OBJECT
public:
    explicit ElidedDisplay(QLineEdit* field);

    // The text as the field draws it.
    QString shownText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect textArea() const;
    void paint();

    QLineEdit* m_field;
};

}  // namespace zeph::ui
