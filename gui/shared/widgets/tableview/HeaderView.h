#ifndef CPN_HEADERVIEW_H
#define CPN_HEADERVIEW_H

#include <QHeaderView>

namespace Cpn {

// Horizontal header whose double clicks can be switched off for good.
class HeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit HeaderView(QWidget *parent = nullptr);

    void disableDoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_doubleClickDisabled = false;
};

} // namespace Cpn

#endif // CPN_HEADERVIEW_H
