// "Account settings": the logged-in user changes their own first name, last
// name and password. The dialog edits the account as the server holds it
// when the dialog opens, not the copy made at login, and OK stays off until
// that state has arrived. A new password needs the current one, checked by
// a login of its own through the router before anything is sent; the
// dialog closes once the server has stored the change and stays open, with
// the refusal shown, when the check or the server refused it. Once its
// session has ended, OK says that nothing can be sent any more.
#ifndef CPN_ACCOUNTDIALOG_H
#define CPN_ACCOUNTDIALOG_H

#include <korrin/usermanager.h>
#include <libvsrclient/UserManager.h>

#include <QDialog>
#include <QString>

namespace Ui
{
class AccountDialog;
}

class QPushButton;

namespace Cpn
{

class AccountDialog : public QDialog
{
    Q_OBJECT

public:
    // Needs a connected session with a current user.
    explicit AccountDialog(QWidget* parent = nullptr);
    ~AccountDialog() override;

private Q_SLOTS:
    void on_action_Generate_password_triggered();
    void on_lePassword_textEdited(QString);
    void on_leConfirmPassword_textEdited(QString);
    void on_buttonBox_accepted();

private:
    void _userArrived(const Korrin::UserPtr& current);
    void _currentPasswordChecked(VsrClient::UserManager::PasswordCheck outcome, const Korrin::UserPtr& changed,
                                 const QString& password);
    void _send(const Korrin::UserPtr& changed, const QString& password);
    void _answered(bool updated);
    // The session the dialog was opened in has ended: nothing awaited will
    // arrive, OK comes back and tells why it cannot send.
    void _sessionEnded();
    // The user manager of the dialog's own session; null once it has ended.
    VsrClient::UserManager* userManager() const;
    void tellWhyNothingIsSent();
    QPushButton* okButton() const;

    Ui::AccountDialog* ui;
    Korrin::UserPtr user;
    bool fetching = false;
    bool updating = false;
    bool sessionEnded = false;
};

} // namespace Cpn

#endif // CPN_ACCOUNTDIALOG_H
