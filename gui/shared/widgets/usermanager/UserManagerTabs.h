// The user manager window: three exclusive page buttons (Users, Groups, API
// keys) above the three pages. It gives the users and groups pages the main
// window's shared models and keeps both bound to the user manager of the
// current session; the API keys page follows the sessions by itself.
#ifndef CPN_USERMANAGERTABS_H
#define CPN_USERMANAGERTABS_H

#include <QWidget>

namespace Ui
{
class UserManagerTabs;
}

namespace Cpn
{

class UserManagerTabs : public QWidget
{
    Q_OBJECT

public:
    explicit UserManagerTabs(QWidget* parent = nullptr);
    ~UserManagerTabs() override;

private Q_SLOTS:
    void on_action_Users_triggered();
    void on_action_Groups_triggered();
    void on_action_ApiKeys_triggered();
    void _setAccessor();
    void _sessionDisconnectedSlot();

private:
    Ui::UserManagerTabs* ui;
};

} // namespace Cpn

#endif // CPN_USERMANAGERTABS_H
