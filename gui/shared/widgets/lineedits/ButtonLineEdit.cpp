/*
 * Places a tool button over the right end of a line edit. The constructor reserves room for it in
 * the text margins and the minimum size, and resizeEvent moves it back to the right edge whenever
 * the size changes.
 */
#include "ButtonLineEdit.h"

#include <QStyle>
#include <QToolButton>

namespace Cpn {

ButtonLineEdit::ButtonLineEdit(const QPixmap &icon, int iconSize, QWidget *parent)
    : QLineEdit(parent)
{
    m_button = new QToolButton(this);
    m_button->setIconSize(QSize(iconSize, iconSize));
    m_button->setIcon(QIcon(icon));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, &ButtonLineEdit::buttonClicked);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize button = m_button->sizeHint();
    QMargins margins = textMargins();
    margins.setRight(frame + button.width() + 1);
    setTextMargins(margins);

    const QSize hint = minimumSizeHint();
    const int least = button.height() + 2 * frame + 2;
    setMinimumSize(qMax(hint.width(), least), qMax(hint.height(), least));
}

void ButtonLineEdit::setButtonVisible(bool visible)
{
    m_button->setVisible(visible);
}

void ButtonLineEdit::setButtonToolTip(const QString &toolTip)
{
    m_button->setToolTip(toolTip);
}

void ButtonLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize button = m_button->sizeHint();
    const QRect r = rect();
    // With a frame of 2, a 20 by 20 button and an edit 100 wide and 26 high, x is 99 - 2 - 20 - 1
    // = 76 and y is (25 - 1 - 20) / 2 = 2.
    m_button->move(r.right() - frame - button.width() - 1, (r.bottom() - 1 - button.height()) / 2);
}

} // namespace Cpn
