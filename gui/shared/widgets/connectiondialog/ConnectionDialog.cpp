/*
 * Collects a server, user name and password, hands them to the login service and keeps the session
 * that comes back. Data runs down a chain of change slots: the selected server fills the server
 * field, its text loads the known user names, and the current name loads the stored password.
 * _connect() then waits inside the service's login, while m_loginRunning holds off a second login,
 * closing by reject() and updates of the Connect button. The session is read through
 * sessionHelper() once the dialog is accepted.
 */
#include "ConnectionDialog.h"

#include "LoginService.h"
#include "NamedWidget.h"

#include <korrin/SessionHelperFactory.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Cpn {

namespace {

// Looks the text up in the plain "ConnectionDialog" context. The QT_TRANSLATE_NOOP marks at the
// call sites must name the same context, or the translation is not found.
QString formText(const char *text)
{
    return QCoreApplication::translate("ConnectionDialog", text);
}

} // namespace

// Takes over the given service, or creates one when it is null. The form comes first, because
// everything after it uses the widgets that setupForm() builds.
ConnectionDialog::ConnectionDialog(QWidget *parent, std::unique_ptr<LoginService> service)
    : QDialog(parent)
    , m_service(service ? std::move(service) : LoginService::create())
{
    setupForm();

    for (const QString &server : m_service->serverList())
        m_serverList->addItem(server);
    m_deleteButton->setEnabled(m_serverList->count() > 0);

    connect(m_serverList, &QListWidget::currentItemChanged, this, &ConnectionDialog::_selectedServerChangedSlot);
    connect(m_serverEdit, &QLineEdit::textChanged, this, &ConnectionDialog::_serverInputChangedSlot);
    connect(m_userNameEdit, &QComboBox::currentTextChanged, this, &ConnectionDialog::_userNameInputChangedSlot);
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &ConnectionDialog::_passwordInputChangedSlot);
    connect(m_connectButton, &QPushButton::clicked, this, &ConnectionDialog::_connect);
    connect(m_serverList, &QListWidget::itemDoubleClicked, this, &ConnectionDialog::_connect);
    connect(m_deleteButton, &QPushButton::clicked, this, &ConnectionDialog::_delete);
    // The service is the context object of this connection and the next, so both end with it. As a
    // member it is destroyed before the check boxes, which are child widgets.
    connect(m_saveSettingsCheckBox, &QCheckBox::stateChanged, m_service.get(),
            [this](int state) { m_service->setUpdateConnectionHistory(state == Qt::Checked); });
    connect(m_rememberMeCheckbox, &QCheckBox::stateChanged, m_service.get(),
            [this](int state) { m_service->setStorePassword(state == Qt::Checked); });

    m_saveSettingsCheckBox->setChecked(m_service->updateConnectionHistory());
    // Passed on by hand: stateChanged fires only on a change, so a box still in its initial state
    // would not have told the service.
    m_service->setStorePassword(m_rememberMeCheckbox->isChecked());

    // Sets off the chain of slots for the first server, so it must come after the connections.
    // With an empty list no signal follows, hence the explicit button update.
    m_serverList->setCurrentRow(0);
    updateConnectButton();
}

ConnectionDialog::~ConnectionDialog() = default;

// Builds a grid with the platform list in column 1 over rows 0 to 8, the server fields in column 3
// and the account fields in columns 5 and 6. Nothing is connected yet, so values set here do not
// reach the service.
void ConnectionDialog::setupForm()
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowModality(Qt::ApplicationModal);
    resize(621, 206);
    setWindowTitle(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Veslora - Connection")));

    auto *gridLayout2 = named(new QGridLayout(this), "gridLayout_2");
    gridLayout2->setContentsMargins(0, 0, 0, 0);
    auto *grid = named(new QGridLayout(), "gridLayout");
    gridLayout2->addLayout(grid, 0, 0);

    auto *verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(0);
    m_platformLabel = named(new QLabel(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "platforms")), this), "platformLabel", "label--darken");
    m_platformLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_platformLabel->setStyleSheet(QStringLiteral("font-variant: small-caps"));
    m_serverList = named(new QListWidget(this), "serverList");
    m_serverList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_serverList->setFrameShape(QFrame::NoFrame);
    verticalLayout->addWidget(m_platformLabel);
    verticalLayout->addWidget(m_serverList);
    grid->addLayout(verticalLayout, 0, 1, 9, 1);

    auto *serverLabel = named(new QLabel(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Server")), this), "serverLabel");
    serverLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grid->addWidget(serverLabel, 1, 3);

    m_serverEdit = named(new QLineEdit(this), "serverEdit", "input text-input text-input--darken");
    QSizePolicy serverPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    serverPolicy.setHorizontalStretch(2);
    m_serverEdit->setSizePolicy(serverPolicy);
    grid->addWidget(m_serverEdit, 2, 3);

    m_saveSettingsCheckBox = named(new QCheckBox(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Save")), this), "saveSettingsCheckBox", "checkbox checkbox--darken");
    m_saveSettingsCheckBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_saveSettingsCheckBox->setChecked(true);
    grid->addWidget(m_saveSettingsCheckBox, 3, 3);

    grid->addWidget(named(new QLabel(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Username")), this), "usernameLabel"), 1, 5);

    m_userNameEdit = named(new QComboBox(this), "userNameEdit", "select select--darken");
    // Lets the user type a name that is not in the list, which is why the code reads currentText()
    // and not an index.
    m_userNameEdit->setEditable(true);
    QSizePolicy userPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    userPolicy.setHorizontalStretch(1);
    m_userNameEdit->setSizePolicy(userPolicy);
    grid->addWidget(m_userNameEdit, 2, 5, 1, 2);

    auto *passwordLabel = named(new QLabel(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Password")), this), "passwordLabel");
    passwordLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grid->addWidget(passwordLabel, 3, 5);

    m_passwordEdit = named(new QLineEdit(this), "passwordEdit", "input text-input text-input--darken");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_passwordEdit, 4, 5, 1, 2);

    m_rememberMeCheckbox = named(new QCheckBox(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Remember me")), this), "rememberMeCheckbox", "checkbox checkbox--darken");
    grid->addWidget(m_rememberMeCheckbox, 5, 5);

    m_deleteButton = named(new QPushButton(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Delete server")), this), "deleteButton", "btn btn--secondary");
    m_deleteButton->setToolTip(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "<html><head/><body><p>Delete current server selected</p></body></html>")));
    grid->addWidget(m_deleteButton, 7, 3);

    m_connectButton = named(new QPushButton(formText(QT_TRANSLATE_NOOP("ConnectionDialog", "Connect")), this), "connectButton", "btn btn--primary");
    grid->addWidget(m_connectButton, 7, 6);

    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 6);
    for (int column : {2, 4, 7})
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, column);

    // Each call starts from the widget that the call before it placed, so the calls must stay in
    // this order to form one chain.
    setTabOrder(m_serverEdit, m_userNameEdit);
    setTabOrder(m_userNameEdit, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_connectButton);
    setTabOrder(m_connectButton, m_saveSettingsCheckBox);
    setTabOrder(m_saveSettingsCheckBox, m_rememberMeCheckbox);
    setTabOrder(m_rememberMeCheckbox, m_serverList);
}

QSharedPointer<Korrin::SessionHelper> ConnectionDialog::sessionHelper() const
{
    return m_sessionHelper;
}

// Without a current item, as after the last server is deleted, the server field is emptied.
void ConnectionDialog::_selectedServerChangedSlot(const QListWidgetItem *current, const QListWidgetItem *)
{
    m_serverEdit->setText(current ? current->text() : QString());
}

void ConnectionDialog::_serverInputChangedSlot(QString server)
{
    // Clearing an editable combo box also drops the typed name. Adding names to the empty box then
    // selects the first one, which brings in its password through the user name slot.
    m_userNameEdit->clear();
    m_userNameEdit->addItems(m_service->userNames(server));
    updateConnectButton();
}

// Runs on each edit of the name and replaces the password field, with an empty text when nothing
// is stored. The check box follows, and a change of it reaches the service through stateChanged.
void ConnectionDialog::_userNameInputChangedSlot(QString userName)
{
    const QString password = m_service->storedPassword(m_serverEdit->text(), userName);
    m_passwordEdit->setText(password);
    m_rememberMeCheckbox->setChecked(!password.isEmpty());
    updateConnectButton();
}

void ConnectionDialog::_passwordInputChangedSlot(QString)
{
    updateConnectButton();
}

void ConnectionDialog::updateConnectButton()
{
    // The form is locked during a login; setFormEnabled() brings the button up to date afterwards.
    if (m_loginRunning)
        return;
    // An empty server field logs in to the last host and port, 127.0.0.1
    // and 4063 on a first run: only the user name is needed.
    m_connectButton->setEnabled(!m_userNameEdit->currentText().isEmpty());
}

void ConnectionDialog::setFormEnabled(bool enabled)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_serverList), static_cast<QWidget *>(m_serverEdit),
                            static_cast<QWidget *>(m_saveSettingsCheckBox), static_cast<QWidget *>(m_userNameEdit),
                            static_cast<QWidget *>(m_passwordEdit), static_cast<QWidget *>(m_rememberMeCheckbox),
                            static_cast<QWidget *>(m_deleteButton), static_cast<QWidget *>(m_connectButton)})
        widget->setEnabled(enabled);
    // The loop has enabled everything, so the two buttons that depend on content are corrected
    // here. m_loginRunning must already be false, or updateConnectButton() returns early and
    // Connect stays enabled without a user name.
    if (enabled) {
        m_deleteButton->setEnabled(m_serverList->count() > 0);
        updateConnectButton();
    }
}

void ConnectionDialog::_connect()
{
    // The login runs a local event loop: a double click or a click that
    // arrives meanwhile must not start a second login inside the first.
    if (m_loginRunning || !m_connectButton->isEnabled())
        return;

    QString host;
    int port = 0;
    if (!Korrin::SessionHelperFactory::ipv6Server(m_serverEdit->text().trimmed(), &host, &port)) {
        // Not an IPv6 address (alone or "[address]:port"): host, then port.
        const QStringList parts = m_serverEdit->text().split(QLatin1Char(':'), Qt::SkipEmptyParts);
        host = parts.value(0);
        // "host:4063" gives port 4063. "host" alone, or a port that is not a number, gives 0,
        // which leaves the service's own port in place.
        port = parts.size() == 2 ? parts.at(1).toInt(nullptr, 10) : 0;
    }
    if (!host.isEmpty()) {
        m_service->setHost(host);
        if (port != 0)
            m_service->setPort(port);
    }

    emit connecting();

    // Set before the form is disabled and the login starts, since the slots, reject() and a nested
    // _connect() test it.
    m_loginRunning = true;
    setFormEnabled(false);
    QString error;
    const QString userName = m_userNameEdit->currentText();
    m_sessionHelper = m_service->connect(userName, m_passwordEdit->text(), error);
    m_loginRunning = false;
    setFormEnabled(true);

    // Either sign counts as failure: no session, or an error text. The dialog then stays open with
    // its input for another try.
    if (m_sessionHelper.isNull() || !error.isEmpty()) {
        // The attempt is over before its error is shown: whatever showed it
        // under way (the main window's "Connecting..." box) goes first, and
        // the error is not left behind it.
        emit connectFailed();
        QMessageBox box(QMessageBox::Critical, tr("Error"), error, QMessageBox::Ok, this);
        // The error is shown literally, even if it contains markup.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(static_cast<QPushButton *>(nullptr));
        box.exec();
        return;
    }
    m_loggedUser = userName;
    // Read from the service and not from the field, which may be empty or hold a port as well.
    m_loggedHost = m_service->host();
    accept();
}

void ConnectionDialog::_delete()
{
    QListWidgetItem *item = m_serverList->currentItem();
    if (item) {
        QMessageBox box(QMessageBox::Question, tr("Confirmation required"),
                        tr("Do you really want to delete the server %1 ?").arg(item->text()),
                        QMessageBox::Yes | QMessageBox::No, this);
        // The server name is free text, so it must not be rendered as markup.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes) {
            m_service->removeServer(item->text());
            // takeItem() hands the item to the caller, who must delete it. Its text is used above,
            // while it still exists. Taking out the current item moves the selection, which
            // refills the form through the slots.
            delete m_serverList->takeItem(m_serverList->row(item));
        }
    }
    // The list may have just become empty.
    m_deleteButton->setEnabled(m_serverList->count() > 0);
}

// Escape and the window's close button also end up here. Ignoring them during a login keeps the
// dialog open while _connect() is still waiting for the result.
void ConnectionDialog::reject()
{
    if (m_loginRunning)
        return;
    QDialog::reject();
}

} // namespace Cpn
