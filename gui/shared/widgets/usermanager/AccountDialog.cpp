#include "AccountDialog.h"

#include "ui_AccountDialog.h"

#include <AccountFormChecks.h>
#include <CapronaSession.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>

#include <libvsrclient/UserManager.h>

#include <IceUtil/Exception.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Cpn
{

AccountDialog::AccountDialog(QWidget* parent) :
    QDialog(parent),
    ui(new Ui::AccountDialog)
{
    ui->setupUi(this);
    CapronaSession* session = CapronaSession::instance();
    const Korrin::UserPtr current = session ? session->currentUser() : Korrin::UserPtr();
    if(!current)
    {
        delete ui;
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    user = Korrin::UserPtr::dynamicCast(current->ice_clone());
    ui->leFirstName->setText(user->firstname);
    ui->leLastName->setText(user->lastname);

    ui->toolButton->setDefaultAction(ui->action_Generate_password);
    ui->action_Generate_password->setIcon(iconFromResource(ICON_GENERATE_14));
    ui->lePassword->setPlaceholderText(QStringLiteral("********"));
    ui->leConfirmPassword->setPlaceholderText(QStringLiteral("********"));
    ui->lePassword->setToolTip(tr("At least %1 characters").arg(MinimumPasswordLength));
    ui->leCurrentPassword->setToolTip(tr("Needed to change the password"));

    okButton()->setProperty("class", QStringLiteral("btn--primary"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setProperty("class", QStringLiteral("btn--secondary"));
    ui->buttonBox->setStyleSheet(qApp->styleSheet());

    // The copy made at login may be stale: edit the server's state. Without
    // a user manager there is nothing to wait for; OK then says why it
    // cannot send the change.
    VsrClient::UserManager* manager = session->userManager();
    if(manager)
    {
        okButton()->setEnabled(false);
        fetching = true;
        manager->fetchUser(user->id, this, [this](Korrin::UserPtr fresh) { _userArrived(fresh); });
    }
    // The answers awaited never come once the session has ended.
    connect(session, &CapronaSession::disconnected, this, &AccountDialog::_sessionEnded);
}

AccountDialog::~AccountDialog()
{
    delete ui;
}

QPushButton* AccountDialog::okButton() const
{
    return ui->buttonBox->button(QDialogButtonBox::Ok);
}

void AccountDialog::_userArrived(const Korrin::UserPtr& fresh)
{
    if(!fetching)
    {
        return;
    }
    fetching = false;
    if(!fresh)
    {
        QMessageBox::warning(this, tr("Account settings"), tr("Your account could not be read from the server."));
        reject();
        return;
    }
    // Names already typed stay as typed.
    if(ui->leFirstName->text() == user->firstname)
    {
        ui->leFirstName->setText(fresh->firstname);
    }
    if(ui->leLastName->text() == user->lastname)
    {
        ui->leLastName->setText(fresh->lastname);
    }
    user = fresh;
    okButton()->setEnabled(true);
}

void AccountDialog::on_action_Generate_password_triggered()
{
    showGeneratedPassword(ui->lePassword, ui->leConfirmPassword);
}

void AccountDialog::on_lePassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void AccountDialog::on_leConfirmPassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void AccountDialog::_sessionEnded()
{
    sessionEnded = true;
    const bool wasUpdating = updating;
    fetching = false;
    updating = false;
    okButton()->setEnabled(true);
    if(wasUpdating)
    {
        // Told once the end of the session has been handled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMessageBox::warning(this, tr("Account settings"),
                                     tr("The connection to the server was lost before the server confirmed the "
                                        "change: your account may not have been changed."));
            },
            Qt::QueuedConnection);
    }
}

VsrClient::UserManager* AccountDialog::userManager() const
{
    // The dialog sends only through the session it was opened in.
    CapronaSession* session = sessionEnded ? nullptr : CapronaSession::instance();
    return session ? session->userManager() : nullptr;
}

void AccountDialog::tellWhyNothingIsSent()
{
    QMessageBox::warning(this, tr("Account settings"),
                         sessionEnded || !CapronaSession::instance()
                             ? tr("You are no longer connected to the server: your account cannot be changed.")
                             : tr("The platform's user manager is not available: your account cannot be changed."));
}

void AccountDialog::on_buttonBox_accepted()
{
    if(!okButton()->isEnabled())
    {
        return;
    }
    VsrClient::UserManager* manager = userManager();
    if(!manager)
    {
        tellWhyNothingIsSent();
        return;
    }
    const QString lastName = ui->leLastName->text();
    const QString firstName = ui->leFirstName->text();
    const QString password = ui->lePassword->text();
    const QString confirmation = ui->leConfirmPassword->text();
    const QString currentPassword = ui->leCurrentPassword->text();

    QString trimmed = lastName;
    bool valid = checkNotEmpty(ui->labelLastName, trimmed);
    trimmed = firstName;
    valid = checkNotEmpty(ui->labelFirstName, trimmed) && valid;
    if(!password.isEmpty() && password != confirmation)
    {
        setLabelValid(ui->labelPassword, false, passwordsDifferText());
        setLabelValid(ui->labelConfirmPassword, false, passwordsDifferText());
        return;
    }
    setLabelValid(ui->labelConfirmPassword, true);
    setLabelValid(ui->labelCurrentPassword, true);
    if(!password.isEmpty())
    {
        valid = checkPasswordLength(ui->labelPassword, password) && valid;
        if(currentPassword.isEmpty())
        {
            setLabelValid(ui->labelCurrentPassword, false, emptyFieldText());
            valid = false;
        }
    }
    else
    {
        setLabelValid(ui->labelPassword, true);
    }
    if(!valid)
    {
        return;
    }

    Korrin::UserPtr changed = Korrin::UserPtr::dynamicCast(user->ice_clone());
    changed->firstname = firstName;
    changed->lastname = lastName;
    okButton()->setEnabled(false);
    updating = true;
    if(password.isEmpty())
    {
        _send(changed, password);
        return;
    }
    // The router forwards nothing that could carry the current password to
    // the server: it is checked by a login of its own first, and nothing is
    // sent unless it holds.
    manager->checkOwnPassword(user->name, currentPassword, this,
                              [this, changed, password](VsrClient::UserManager::PasswordCheck outcome) {
                                  _currentPasswordChecked(outcome, changed, password);
                              });
}

void AccountDialog::_currentPasswordChecked(VsrClient::UserManager::PasswordCheck outcome,
                                            const Korrin::UserPtr& changed, const QString& password)
{
    if(!updating)
    {
        return;
    }
    if(outcome == VsrClient::UserManager::PasswordCheck::Accepted)
    {
        _send(changed, password);
        return;
    }
    updating = false;
    okButton()->setEnabled(true);
    const bool refused = outcome == VsrClient::UserManager::PasswordCheck::Refused;
    if(refused)
    {
        setLabelValid(ui->labelCurrentPassword, false);
    }
    QMessageBox box(QMessageBox::Warning, tr("Error"),
                    refused ? tr("The current password is wrong. Your account was not changed.")
                            : tr("The current password could not be checked. Your account was not changed."),
                    QMessageBox::Ok, this);
    box.exec();
}

void AccountDialog::_send(const Korrin::UserPtr& changed, const QString& password)
{
    VsrClient::UserManager* manager = userManager();
    if(!manager)
    {
        updating = false;
        okButton()->setEnabled(true);
        tellWhyNothingIsSent();
        return;
    }
    manager->updateOwnAccount(changed, password, this, [this](bool updated) { _answered(updated); });
}

void AccountDialog::_answered(bool updated)
{
    if(!updating)
    {
        return;
    }
    updating = false;
    if(updated)
    {
        accept();
        return;
    }
    okButton()->setEnabled(true);
    QMessageBox box(QMessageBox::Warning, tr("Error"), tr("The server did not change your account."),
                    QMessageBox::Ok, this);
    box.exec();
}

} // namespace Cpn
