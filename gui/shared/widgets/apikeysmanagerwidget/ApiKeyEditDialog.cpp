/*
 * Fills in a key object from a small hand-built form. The constructor prepares either an empty key
 * or a clone of the cached one, and accepting the dialog writes the owner and description from the
 * controls into that object. The caller then fetches it with apiKey(). Cancelling leaves the
 * controls' values unwritten, and the user manager's cached key is not touched in either case.
 */
#include "ApiKeyEditDialog.h"

#include <AdminModelText.h>
#include <CapronaSession.h>

#include <libvsrclient/UserManager.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Cpn
{

// The dialog's form, named for the automatic slot connections.
class ApiKeyEditDialog::Form
{
public:
    // Builds the controls as children of the dialog, which therefore owns them. The object names
    // are more than labels: connectSlotsByName() matches them with the on_<name>_<signal> slots,
    // so renaming a control here silently cuts off its slot.
    explicit Form(QDialog* dialog)
    {
        // QT_TRANSLATE_NOOP only marks a literal for the translation tools; the lookup happens
        // here at run time. Both must name the same context, or the text stays untranslated.
        const auto text = [](const char* source) { return QCoreApplication::translate("ApiKeyEditDialog", source); };
        dialog->setObjectName(QStringLiteral("ApiKeyEditDialog"));
        dialog->setWindowTitle(text(QT_TRANSLATE_NOOP("ApiKeyEditDialog", "API key editor")));
        dialog->resize(400, 152);

        auto* verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        auto* formLayout = new QFormLayout;
        formLayout->setObjectName(QStringLiteral("formLayout"));

        keyLabel = new QLabel(text(QT_TRANSLATE_NOOP("ApiKeyEditDialog", "Key:")), dialog);
        keyLabel->setObjectName(QStringLiteral("keyLabel"));
        auto* horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        keyLineEdit = new QLineEdit(dialog);
        keyLineEdit->setObjectName(QStringLiteral("keyLineEdit"));
        keyLineEdit->setReadOnly(true);
        keyLineEdit->setProperty("class", QStringLiteral("input text-input text-input--darken"));
        keyCopyPushButton = new QPushButton(text(QT_TRANSLATE_NOOP("ApiKeyEditDialog", "Copy")), dialog);
        keyCopyPushButton->setObjectName(QStringLiteral("keyCopyPushButton"));
        // Stays off until the constructor has found a cached key to copy.
        keyCopyPushButton->setEnabled(false);
        keyCopyPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        horizontalLayout->addWidget(keyLineEdit);
        horizontalLayout->addWidget(keyCopyPushButton);
        formLayout->addRow(keyLabel, horizontalLayout);

        auto* userLabel = new QLabel(text(QT_TRANSLATE_NOOP("ApiKeyEditDialog", "User:")), dialog);
        userLabel->setObjectName(QStringLiteral("userLabel"));
        userComboBox = new QComboBox(dialog);
        userComboBox->setObjectName(QStringLiteral("userComboBox"));
        userComboBox->setProperty("class", QStringLiteral("select select--darken"));
        formLayout->addRow(userLabel, userComboBox);

        auto* apiKeyDescriptionLabel = new QLabel(text(QT_TRANSLATE_NOOP("ApiKeyEditDialog", "Description:")), dialog);
        apiKeyDescriptionLabel->setObjectName(QStringLiteral("apiKeyDescriptionLabel"));
        apiKeyDescriptionLineEdit = new QLineEdit(dialog);
        apiKeyDescriptionLineEdit->setObjectName(QStringLiteral("apiKeyDescriptionLineEdit"));
        apiKeyDescriptionLineEdit->setProperty("class", QStringLiteral("input text-input text-input--darken"));
        formLayout->addRow(apiKeyDescriptionLabel, apiKeyDescriptionLineEdit);
        verticalLayout->addLayout(formLayout);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        verticalLayout->addWidget(buttonBox);
        // Only rejection is wired directly. Acceptance has to pass through
        // on_buttonBox_accepted(), which fills in the key before the dialog closes.
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    // Plain pointers to widgets that the dialog owns; deleting the form does not delete them.
    QLabel* keyLabel;
    QLineEdit* keyLineEdit;
    QPushButton* keyCopyPushButton;
    QComboBox* userComboBox;
    QLineEdit* apiKeyDescriptionLineEdit;
    QDialogButtonBox* buttonBox;
};

ApiKeyEditDialog::ApiKeyEditDialog(qlonglong apiKeyId, Mode mode, QWidget* parent) :
    QDialog(parent),
    ui(new Form(this))
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::UserManager* manager = session ? session->userManager() : nullptr;

    if(manager)
    {
        QList<qlonglong> ids = manager->userNamesById().keys();
        // Lists the users by ascending id, whatever order the manager's container has.
        std::sort(ids.begin(), ids.end());
        for(qlonglong id : ids)
        {
            const Korrin::UserPtr user = manager->getUser(id);
            // A user who cannot be resolved still gets a row, with an empty name. The id is kept
            // as the item's data, which is what findData() and the accept slot read.
            ui->userComboBox->addItem(user ? user->name : QString(), id);
        }
    }

    if(mode == EditKey)
    {
        const Korrin::ApiKeyPtr cached = manager ? manager->getApiKey(apiKeyId) : Korrin::ApiKeyPtr();
        if(cached)
        {
            ui->keyLineEdit->setText(maskedApiKey(cached->key));
            // An owner this session does not know (a key shared with a user
            // who sees only himself) is shown as no one, never as another
            // user; the owner cannot change here anyway.
            ui->userComboBox->setCurrentIndex(ui->userComboBox->findData(qlonglong(cached->userId)));
            ui->apiKeyDescriptionLineEdit->setText(cached->description);
            ui->keyCopyPushButton->setEnabled(true);
            // Edits go to a clone, so that neither typing nor cancelling alters the key the user
            // manager holds. The cast is needed because ice_clone() returns the base object type.
            _apiKey = Korrin::ApiKeyPtr::dynamicCast(cached->ice_clone());
        }
        ui->userComboBox->setEnabled(false);
    }
    else
    {
        ui->keyLabel->hide();
        ui->keyLineEdit->hide();
        ui->keyCopyPushButton->hide();
        // With no users in the list this leaves the current index at -1, the case that
        // on_buttonBox_accepted() tests for.
        ui->userComboBox->setCurrentIndex(0);
        _apiKey = new Korrin::ApiKey;
        _apiKey->id = 0;
        _apiKey->hSetId = -1;
    }

    ui->buttonBox->button(QDialogButtonBox::Ok)->setProperty("class", QStringLiteral("btn--primary"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setProperty("class", QStringLiteral("btn--secondary"));
    // Set after the class properties above, so that selectors on those properties are evaluated
    // with their final values. The cast gives null, and the step is skipped, when the application
    // object is not a QApplication.
    if(auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        ui->buttonBox->setStyleSheet(application->styleSheet());
    }
    // Needs the object names from the form, so it can only run once the controls exist.
    QMetaObject::connectSlotsByName(this);
}

ApiKeyEditDialog::~ApiKeyEditDialog()
{
    delete ui;
}

Korrin::ApiKeyPtr ApiKeyEditDialog::apiKey() const
{
    // Hands out the same object that the accept slot fills, so reading it before acceptance gives
    // the old or still empty values.
    return _apiKey;
}

void ApiKeyEditDialog::on_keyCopyPushButton_clicked()
{
    // The field shows the key masked; the copy is the key itself.
    if(_apiKey)
    {
        QGuiApplication::clipboard()->setText(_apiKey->key, QClipboard::Clipboard);
    }
}

void ApiKeyEditDialog::on_buttonBox_accepted()
{
    // An edited key that was not cached has nothing to send.
    if(!_apiKey)
    {
        reject();
        return;
    }
    // Without a current item the key keeps its owner: 0 for a new key, the
    // cached owner for an edited one.
    if(ui->userComboBox->currentIndex() >= 0)
    {
        _apiKey->userId = ui->userComboBox->currentData(Qt::UserRole).toLongLong();
    }
    // The object must be complete before accept(), because that is what lets exec() return to the
    // caller who reads it.
    _apiKey->description = ui->apiKeyDescriptionLineEdit->text();
    accept();
}

} // namespace Cpn
