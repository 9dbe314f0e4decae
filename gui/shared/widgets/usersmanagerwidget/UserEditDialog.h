// Creates or edits one platform user: login name, first and last name,
// password with confirmation and a generator, the enabled flag, the two
// global rights and the groups the user belongs to. It sends nothing: on
// OK it writes the accepted values into the user and the password it was
// given and keeps the global rights to grant and to revoke; the caller
// sends them. Only an existing user's two right tests reach the server,
// when the dialog is built.
#ifndef CPN_USEREDITDIALOG_H
#define CPN_USEREDITDIALOG_H

#include <korrin/usermanager.h>

#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QPair>
#include <QSet>
#include <QString>

namespace Ui
{
class UserEditDialog;
}

class QCheckBox;
class QListWidget;

namespace Cpn
{

class UserEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The user must not be null; it and password are written only when the
    // dialog is accepted. groupNames: every known group by id.
    UserEditDialog(Korrin::UserPtr& user, QString& password, const QHash<qint64, QString>& groupNames,
                   QWidget* parent = nullptr);
    ~UserEditDialog() override;

    // The ids of the global rights to grant and to revoke, after OK.
    QPair<QSet<qint64>, QSet<qint64>> rightChanges() const;

private Q_SLOTS:
    void on_removeAll_clicked();
    void on_removeSelected_clicked();
    void on_allAll_clicked();
    void on_addSelected_clicked();
    void on_buttonBox_accepted();
    void on_action_Generate_password_triggered();
    void on_lePassword_textEdited(QString);
    void on_leConfirmPassword_textEdited(QString);
    void on_listAvailableGroups_doubleClicked(QModelIndex index);
    void on_listGroups_doubleClicked(QModelIndex index);
    void on_leUsername_textEdited(QString text);

private:
    static void moveItem(QListWidget* from, int row, QListWidget* to);
    bool isExisting() const;
    void setUpRight(QCheckBox* box, const QString& rightName);
    void collectRight(QCheckBox* box, const QString& rightName);

    Korrin::UserPtr& user;
    QString& password;
    QHash<qint64, QString> groupNames;
    QString originalName;
    QSet<qint64> rightsToGrant;
    QSet<qint64> rightsToRevoke;
    Ui::UserEditDialog* ui;
};

} // namespace Cpn

#endif // CPN_USEREDITDIALOG_H
