// Asks how many copies of a user to make and the password they get. It
// sends nothing: on OK the caller's count and password hold the answer.
#ifndef CPN_USERCLONEDIALOG_H
#define CPN_USERCLONEDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui
{
class UserCloneDialog;
}

namespace Cpn
{

class UserCloneDialog : public QDialog
{
    Q_OBJECT

public:
    UserCloneDialog(const QString& userName, int& cloneCount, QString& password, QWidget* parent = nullptr);
    ~UserCloneDialog() override;

private Q_SLOTS:
    void on_buttonBox_accepted();
    void on_toolButton_clicked();
    void on_lePassword_textEdited(QString);
    void on_leConfirmPassword_textEdited(QString);

private:
    Ui::UserCloneDialog* ui;
    int& cloneCount;
    QString& password;
};

} // namespace Cpn

#endif // CPN_USERCLONEDIALOG_H
