#ifndef CPN_BUTTONLINEEDIT_H
#define CPN_BUTTONLINEEDIT_H

#include <QLineEdit>

class QToolButton;

namespace Cpn {

// A line edit with a small tool button inside its right end, hidden until
// setButtonVisible(true). Typed text stops before the button.
class ButtonLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    ButtonLineEdit(const QPixmap &icon, int iconSize, QWidget *parent);

    void setButtonToolTip(const QString &toolTip);

signals:
    void buttonClicked();

public slots:
    void setButtonVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button = nullptr;
};

} // namespace Cpn

#endif // CPN_BUTTONLINEEDIT_H
