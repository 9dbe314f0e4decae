#ifndef CPN_WARNINGLINEEDIT_H
#define CPN_WARNINGLINEEDIT_H

#include "ButtonLineEdit.h"

namespace Cpn {

// A line edit that shows a warning sign, with an explanatory tool tip, when
// its value is not acceptable. With "button follows focus" the sign shows
// while the edit has the focus.
class WarningLineEdit : public ButtonLineEdit
{
    Q_OBJECT

public:
    explicit WarningLineEdit(QWidget *parent = nullptr);

    void setButtonFollowsFocus(bool follows);
    bool buttonFollowsFocus() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_buttonFollowsFocus = false;
};

} // namespace Cpn

#endif // CPN_WARNINGLINEEDIT_H
