/*
 * Holds references to the caller's count and password, so both variables must outlive the dialog.
 * setupUi connects the on_ slots by their names, which is why no connect call appears here.
 * Generating a password fills both password fields, an edit in either one goes through
 * hidePasswords, and OK checks the pair before the password is handed over and the dialog
 * accepted.
 */
#include "UserCloneDialog.h"

#include "AccountFormChecks.h"
#include "ui_UserCloneDialog.h"

#include <ResourceCache.h>
#include <ResourcePaths.h>

namespace Cpn
{

UserCloneDialog::UserCloneDialog(const QString& userName, int& cloneCount, QString& password, QWidget* parent) :
    QDialog(parent),
    ui(new Ui::UserCloneDialog),
    cloneCount(cloneCount),
    password(password)
{
    ui->setupUi(this);
    // Plain text keeps a name that looks like markup visible exactly as it is stored.
    ui->labelUsernameInfo->setTextFormat(Qt::PlainText);
    ui->labelUsernameInfo->setText(userName);
    ui->toolButton->setIcon(iconFromResource(ICON_GENERATE_14));
    ui->lePassword->setToolTip(tr("At least %1 characters").arg(MinimumPasswordLength));
    setWindowTitle(tr("Clone %1").arg(userName));
}

UserCloneDialog::~UserCloneDialog()
{
    delete ui;
}

void UserCloneDialog::on_toolButton_clicked()
{
    showGeneratedPassword(ui->lePassword, ui->leConfirmPassword);
}

void UserCloneDialog::on_lePassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void UserCloneDialog::on_leConfirmPassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void UserCloneDialog::on_buttonBox_accepted()
{
    cloneCount = ui->sbCloneCount->value();
    QString newPassword = ui->lePassword->text();
    QString confirmation = ui->leConfirmPassword->text();
    // Both checks run before either result is used, so two empty fields are both marked at once.
    const bool passwordSet = checkNotEmpty(ui->labelPassword, newPassword);
    const bool confirmationSet = checkNotEmpty(ui->labelConfirmPassword, confirmation);
    if(newPassword != confirmation)
    {
        setLabelValid(ui->labelPassword, false, passwordsDifferText());
        setLabelValid(ui->labelConfirmPassword, false, passwordsDifferText());
        return;
    }
    if(!passwordSet || !confirmationSet || !checkPasswordLength(ui->labelPassword, newPassword))
    {
        return;
    }
    password = newPassword;
    accept();
}

} // namespace Cpn
