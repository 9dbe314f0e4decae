/*
 * Fills a form from a user record, lets groups be moved between two lists, and on OK checks the
 * form and copies it back. The record's createdOn picks the mode: zero means a new account, which
 * needs a password, while for others empty password fields pass. The user and password are held by
 * reference, so both must outlive the dialog. setupUi connects the on_ slots by name, so a renamed
 * slot still compiles but loses its connection.
 */
#include "UserEditDialog.h"

#include "AccountFormChecks.h"
#include "ui_UserEditDialog.h"

#include <AdminModelText.h>
#include <CapronaSession.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>

#include <korrin/AccessRightsHelper.h>
#include <libvsrclient/ACLManager.h>

#include <QListWidget>

namespace Cpn
{

namespace
{

const QString RightManageIso = QStringLiteral("isomanager.manageIso");
const QString RightManageCustomResources = QStringLiteral("customresources.manage");

// Gives null when there is no session. setUpRight then leaves the box disabled and unticked, and
// collectRight falls back to id 0.
VsrClient::ACLManager* sessionAclManager()
{
    CapronaSession* session = CapronaSession::instance();
    return session ? session->aclManager() : nullptr;
}

} // namespace

UserEditDialog::UserEditDialog(Korrin::UserPtr& user, QString& password, const QHash<qint64, QString>& groupNames,
                               QWidget* parent) :
    QDialog(parent),
    user(user),
    password(password),
    groupNames(groupNames),
    ui(new Ui::UserEditDialog)
{
    ui->setupUi(this);
    ui->toolButton->setDefaultAction(ui->action_Generate_password);
    ui->action_Generate_password->setIcon(iconFromResource(ICON_GENERATE_14));
    ui->lePassword->setToolTip(tr("At least %1 characters").arg(MinimumPasswordLength));

    ui->leUsername->setText(user->name);
    ui->leFirstName->setText(user->firstname);
    ui->leLastName->setText(user->lastname);
    ui->cbEnabled->setChecked(user->isEnabled);
    // Kept so that OK can tell an old name with a blank, which may stay, from a newly typed one.
    originalName = user->name;

    QString subject;
    if(isExisting())
    {
        ui->labelCreationInfo->setText(adminDateText(user->createdOn));
        ui->labelLastModificationInfo->setText(adminDateText(user->modifiedOn));
        // The asterisks are only a placeholder: text() still returns an empty string, which OK
        // accepts for an existing user.
        ui->lePassword->setPlaceholderText(QStringLiteral("********"));
        ui->leConfirmPassword->setPlaceholderText(QStringLiteral("********"));
        setUpRight(ui->cbIsosManage, RightManageIso);
        setUpRight(ui->cbCustomResourcesManage, RightManageCustomResources);
        subject = user->name;
    }
    else
    {
        // A new account gets no global right unless it is asked for.
        ui->cbIsosManage->setChecked(false);
        ui->cbCustomResourcesManage->setChecked(false);
        subject = tr("New user");
    }

    // Each known group lands in exactly one list. Its id travels with the item under Qt::UserRole
    // through the moves and is what OK stores; the visible name is not read back.
    for(auto it = this->groupNames.cbegin(); it != this->groupNames.cend(); ++it)
    {
        QListWidget* list = user->groups.contains(it.key()) ? ui->listGroups : ui->listAvailableGroups;
        auto* item = new QListWidgetItem(it.value(), list);
        item->setData(Qt::UserRole, it.key());
    }

    resize(minimumSizeHint());
    setWindowTitle(tr("%1 properties").arg(subject));
}

UserEditDialog::~UserEditDialog()
{
    delete ui;
}

QPair<QSet<qint64>, QSet<qint64>> UserEditDialog::rightChanges() const
{
    return qMakePair(rightsToGrant, rightsToRevoke);
}

bool UserEditDialog::isExisting() const
{
    return user->createdOn != 0;
}

void UserEditDialog::setUpRight(QCheckBox* box, const QString& rightName)
{
    // Two separate questions are asked: hasRight decides whether the box can be changed,
    // testRightForObject whether it starts ticked for the edited user.
    VsrClient::ACLManager* acl = sessionAclManager();
    Korrin::AccessRightsHelper* helper = acl ? acl->accessRightsHelper() : nullptr;
    box->setEnabled(helper && helper->hasRight(rightName));
    box->setChecked(acl && acl->testRightForObject(user, user, rightName));
}

// Sorts the id into one of the two sets by the tick alone, changed or not, so the sets describe
// the wanted state and not a difference. Without a helper the id is 0, which UsersManagerWidget
// drops from the grants.
void UserEditDialog::collectRight(QCheckBox* box, const QString& rightName)
{
    VsrClient::ACLManager* acl = sessionAclManager();
    Korrin::AccessRightsHelper* helper = acl ? acl->accessRightsHelper() : nullptr;
    const qint64 id = helper ? helper->rightId(rightName) : 0;
    if(box->isChecked())
    {
        rightsToGrant.insert(id);
    }
    else
    {
        rightsToRevoke.insert(id);
    }
}

void UserEditDialog::moveItem(QListWidget* from, int row, QListWidget* to)
{
    // takeItem removes the item without deleting it and returns null for a row that does not
    // exist; addItem then hands it to the other list.
    QListWidgetItem* item = from->takeItem(row);
    if(item)
    {
        to->addItem(item);
    }
}

void UserEditDialog::on_removeAll_clicked()
{
    // The rows move up after each removal, so row 0 is taken as many times as there were items at
    // the start.
    for(int count = ui->listGroups->count(); count > 0; --count)
    {
        moveItem(ui->listGroups, 0, ui->listAvailableGroups);
    }
}

void UserEditDialog::on_removeSelected_clicked()
{
    const QList<QListWidgetItem*> items = ui->listGroups->selectedItems();
    for(QListWidgetItem* item : items)
    {
        // The row is looked up again for each item because earlier moves shift it: with rows 1 and
        // 3 selected, the second item is at row 2 once the first has gone.
        moveItem(ui->listGroups, ui->listGroups->row(item), ui->listAvailableGroups);
    }
}

void UserEditDialog::on_allAll_clicked()
{
    for(int count = ui->listAvailableGroups->count(); count > 0; --count)
    {
        moveItem(ui->listAvailableGroups, 0, ui->listGroups);
    }
}

void UserEditDialog::on_addSelected_clicked()
{
    const QList<QListWidgetItem*> items = ui->listAvailableGroups->selectedItems();
    for(QListWidgetItem* item : items)
    {
        moveItem(ui->listAvailableGroups, ui->listAvailableGroups->row(item), ui->listGroups);
    }
}

void UserEditDialog::on_listAvailableGroups_doubleClicked(QModelIndex index)
{
    moveItem(ui->listAvailableGroups, index.row(), ui->listGroups);
}

void UserEditDialog::on_listGroups_doubleClicked(QModelIndex index)
{
    moveItem(ui->listGroups, index.row(), ui->listAvailableGroups);
}

void UserEditDialog::on_leUsername_textEdited(QString text)
{
    // setText moves the cursor to the end, so the position is put back for typing in the middle of
    // a name. setText does not emit textEdited, so this slot does not call itself.
    const int cursor = ui->leUsername->cursorPosition();
    ui->leUsername->setText(text.toLower());
    ui->leUsername->setCursorPosition(cursor);
}

void UserEditDialog::on_action_Generate_password_triggered()
{
    showGeneratedPassword(ui->lePassword, ui->leConfirmPassword);
}

void UserEditDialog::on_lePassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void UserEditDialog::on_leConfirmPassword_textEdited(QString)
{
    hidePasswords(ui->lePassword, ui->leConfirmPassword);
}

void UserEditDialog::on_buttonBox_accepted()
{
    QString name = ui->leUsername->text();
    QString newPassword = ui->lePassword->text();
    QString confirmation = ui->leConfirmPassword->text();
    QString firstName = ui->leFirstName->text();
    QString lastName = ui->leLastName->text();

    bool valid = checkNotEmpty(ui->labelUsername, name);
    // An account already named "ann lee" can still be edited under that name, but changing it to
    // "ann b lee" is refused.
    if(name.contains(QLatin1Char(' ')) && name != originalName)
    {
        setLabelValid(ui->labelUsername, false, tr("The user name must not contain a blank."));
        valid = false;
    }
    // The check stands before && valid so that it still runs, and marks its label, after an
    // earlier field has failed.
    valid = checkNotEmpty(ui->labelFirstName, firstName) && valid;
    valid = checkNotEmpty(ui->labelLastName, lastName) && valid;

    const bool settingPassword = !isExisting() || !newPassword.isEmpty();
    if(settingPassword)
    {
        const bool passwordSet = checkNotEmpty(ui->labelPassword, newPassword);
        const bool confirmationSet = checkNotEmpty(ui->labelConfirmPassword, confirmation);
        valid = passwordSet && confirmationSet && valid;
    }
    // This also catches an existing user whose confirmation alone was filled in, a case that skips
    // the block above.
    if(newPassword != confirmation)
    {
        setLabelValid(ui->labelPassword, false, passwordsDifferText());
        setLabelValid(ui->labelConfirmPassword, false, passwordsDifferText());
        return;
    }
    // An empty password was already judged by checkNotEmpty, so the length check is left to one
    // that has text.
    if(settingPassword && !newPassword.isEmpty())
    {
        valid = checkPasswordLength(ui->labelPassword, newPassword) && valid;
    }
    if(!valid)
    {
        return;
    }

    // Nothing is written to the caller's record before this point, so a refused form leaves it as
    // it was.
    user->name = name;
    user->firstname = firstName;
    user->lastname = lastName;
    user->isEnabled = ui->cbEnabled->isChecked();
    collectRight(ui->cbIsosManage, RightManageIso);
    collectRight(ui->cbCustomResourcesManage, RightManageCustomResources);
    Korrin::LongList groups;
    for(int row = 0; row < ui->listGroups->count(); ++row)
    {
        groups.append(ui->listGroups->item(row)->data(Qt::UserRole).toLongLong());
    }
    user->groups = groups;
    password = newPassword;
    accept();
}

} // namespace Cpn
