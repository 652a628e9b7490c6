/*
 * Draws a line edit's text cut off with an ellipsis when it is too wide and the field has no
 * focus. The object filters the field's events: on a paint event it compares shownText with the
 * real text and either lets the field draw itself or draws frame and text in its place. Measuring
 * and drawing share frameOption and textArea, so the text is cut to the same width it is drawn in.
 */
#include "ui/ElidedDisplay.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "discovery/QtText.h"

namespace zeph::ui {

namespace {

// The space QLineEdit keeps between its contents' edge and the text, in pixels.
constexpr int kLineEditTextMargin = 2;

// Describes the field to its style much as a line edit does for itself, so that the replacement
// painting has the same frame and contents area.
QStyleOptionFrame frameOption(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame()
                           ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly()) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

}  // namespace

// The field is the parent and deletes this object with itself, so m_field stays valid for as long
// as the filter is called.
ElidedDisplay::ElidedDisplay(QLineEdit* field) : QObject(field), m_field(field) {
    field->installEventFilter(this);
    // Text from the network is plain text: the tooltip is escaped so that it
    // is never read as markup.
    connect(field, &QLineEdit::textChanged, this,
            [field](const QString& text) { field->setToolTip(discovery::plainToolTip(text)); });
}

QRect ElidedDisplay::textArea() const {
    const QStyleOptionFrame option = frameOption(m_field);
    const QRect contents = m_field->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_field);
    return contents.marginsRemoved(m_field->textMargins())
        .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

QString ElidedDisplay::shownText() const {
    const QString text = m_field->text();
    if (m_field->hasFocus()) return text;
    return m_field->fontMetrics().elidedText(text, Qt::ElideRight, textArea().width());
}

bool ElidedDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::Paint) return false;
    if (shownText() == m_field->text()) return false;  // fits, or focused: the field draws itself
    paint();
    // Returning true keeps the event from the field, which would otherwise draw the full text over
    // this one.
    return true;
}

void ElidedDisplay::paint() {
    QPainter painter(m_field);
    const QStyleOptionFrame option = frameOption(m_field);
    m_field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, m_field);
    painter.setPen(m_field->palette().color(m_field->isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                            QPalette::Text));
    painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace zeph::ui
