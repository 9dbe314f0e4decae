#ifndef CPN_CONNECTIONDIALOG_H
#define CPN_CONNECTIONDIALOG_H

#include <QDialog>
#include <QSharedPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Korrin {
class SessionHelper;
}

namespace Cpn {

class LoginService;

// The login dialog: remembered servers on the left, server, user name and
// password on the right. Accepted once a login succeeded; sessionHelper()
// then holds the open session.
class ConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    // Without a service the dialog makes the one of this build.
    explicit ConnectionDialog(QWidget *parent = nullptr, std::unique_ptr<LoginService> service = nullptr);
    ~ConnectionDialog() override;

    QSharedPointer<Korrin::SessionHelper> sessionHelper() const;

    // Who and where the last successful login went.
    QString userName() const { return m_loggedUser; }
    QString host() const { return m_loggedHost; }

    bool isLoginRunning() const { return m_loginRunning; }

public slots:
    void reject() override;

signals:
    void connecting();
    void connectFailed();

private slots:
    void _selectedServerChangedSlot(const QListWidgetItem *current, const QListWidgetItem *previous);
    void _serverInputChangedSlot(QString server);
    void _userNameInputChangedSlot(QString userName);
    void _passwordInputChangedSlot(QString password);
    void _connect();
    void _delete();

private:
    void setupForm();
    void updateConnectButton();
    void setFormEnabled(bool enabled);

    std::unique_ptr<LoginService> m_service;
    QSharedPointer<Korrin::SessionHelper> m_sessionHelper;
    bool m_loginRunning = false;
    QString m_loggedUser;
    QString m_loggedHost;

    QLabel *m_platformLabel = nullptr;
    QListWidget *m_serverList = nullptr;
    QLineEdit *m_serverEdit = nullptr;
    QCheckBox *m_saveSettingsCheckBox = nullptr;
    QComboBox *m_userNameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_rememberMeCheckbox = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_connectButton = nullptr;
};

} // namespace Cpn

#endif // CPN_CONNECTIONDIALOG_H
