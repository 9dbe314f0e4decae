/*
 * Shows the base class's button when the edit gains the focus and hides it on loss, but only while
 * m_buttonFollowsFocus is set; otherwise focus leaves the button alone.
 */
#include "WarningLineEdit.h"

#include "ResourcePaths.h"

#include <QFocusEvent>

namespace Cpn {

WarningLineEdit::WarningLineEdit(QWidget *parent)
    : ButtonLineEdit(QPixmap(ICON_WARNING_14), 14, parent)
{
}

void WarningLineEdit::setButtonFollowsFocus(bool follows)
{
    // The button is not touched here: it follows from the next focus change on.
    m_buttonFollowsFocus = follows;
}

bool WarningLineEdit::buttonFollowsFocus() const
{
    return m_buttonFollowsFocus;
}

void WarningLineEdit::focusInEvent(QFocusEvent *event)
{
    if (m_buttonFollowsFocus && event->type() == QEvent::FocusIn)
        setButtonVisible(true);
    ButtonLineEdit::focusInEvent(event);
}

void WarningLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_buttonFollowsFocus && event->type() == QEvent::FocusOut)
        setButtonVisible(false);
    ButtonLineEdit::focusOutEvent(event);
}

} // namespace Cpn
