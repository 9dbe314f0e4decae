#ifndef CPN_SESSIONLISTWIDGET_H
#define CPN_SESSIONLISTWIDGET_H

#include <SideBarListWidget.h>

namespace Cpn
{

class SessionsModel;

// The platform monitor's list of the sessions open on the master. It binds
// to the session that exists when it is made and empties for good when
// that session ends; its rows are not interactive.
class SessionListWidget : public SideBarListWidget
{
    Q_OBJECT

public:
    explicit SessionListWidget(QWidget* parent = nullptr);

    SessionsModel* model() const;

public Q_SLOTS:
    void _sessionDisconnectedSlot();

protected:
    void clicked(QModelIndex index) override;
    void doubleClicked(QModelIndex index) override;
    void contextMenu(QModelIndex index, QPoint position) override;

private:
    SessionsModel* m_model = nullptr;
};

} // namespace Cpn

#endif // CPN_SESSIONLISTWIDGET_H
