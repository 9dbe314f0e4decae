// Edits one group: its name and its member users, moved between the list of
// available users and the list of members. It talks to no server: it checks
// that the name is set and not another group's, and writes the accepted name
// and members into the group it was given.
#ifndef CPN_GROUPEDITDIALOG_H
#define CPN_GROUPEDITDIALOG_H

#include <korrin/usermanager.h>

#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QString>

class QLabel;
class QListWidget;

namespace Cpn
{

class GroupEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The group must not be null; it is written only when the dialog is
    // accepted.
    GroupEditDialog(Korrin::GroupPtr& group, QHash<qlonglong, QString> groupNames,
                    QHash<qlonglong, QString> userNames, QWidget* parent = nullptr);
    ~GroupEditDialog() override;

private Q_SLOTS:
    void on_addSelected_clicked();
    void on_allAll_clicked();
    void on_buttonBox_accepted();
    void on_removeSelected_clicked();
    void on_removeAll_clicked();
    void on_listAvailableUsers_doubleClicked(QModelIndex index);
    void on_listUsers_doubleClicked(QModelIndex index);

private:
    class Form;

    void setLabelValid(QLabel* label, bool valid);
    bool validateName(QLabel* label, QString& name);
    static void moveItem(QListWidget* from, int row, QListWidget* to);

    Form* ui;
    Korrin::GroupPtr& group;
    QString originalName;
    QHash<qlonglong, QString> groupNames;
    QHash<qlonglong, QString> userNames;
};

} // namespace Cpn

#endif // CPN_GROUPEDITDIALOG_H
