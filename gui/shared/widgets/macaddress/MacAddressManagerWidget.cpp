/*
 * Edits one MAC address next to its vendor and keeps the two in step through asynchronous requests
 * to the platform. A change of the address text leads to a vendor request when its first three
 * octets are complete and new, and the answer fills the vendor line. In the other direction, a
 * chosen completion or the random button sends a vendor name, and the address that comes back goes
 * into the address line, which can start the vendor lookup again. Without a manager or its proxy
 * no request is sent.
 */
#include "MacAddressManagerWidget.h"

#include "CapronaSession.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/MacAddressManager.h>

#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QToolButton>

namespace Cpn {

namespace {

QString formText(const char *text)
{
    return QCoreApplication::translate("MacAddressManagerWidget", text);
}

// Three octets of two hexadecimal digits, at the start of the text.
const QString kPrefixPattern = QStringLiteral("^([a-fA-F0-9]{2}:){2}[a-fA-F0-9]{2}");
// Two digits for each of three octets plus two colons: "00:1a:2b" has 8 characters.
const int kPrefixLength = 8;

} // namespace

MacAddressManagerWidget::MacAddressManagerWidget(QWidget *parent)
    : QWidget(parent)
{
    // Creates m_form, which the rest of the constructor and the other methods dereference without
    // a check, so it has to come first.
    setupForm();

    CapronaSession *session = CapronaSession::instance();
    const QStringList vendors = session ? session->macAddressVendors() : QStringList();
    if (session)
        m_macAddressManager = session->macAddressManager();

    m_form->randomButton->setIcon(iconFromResource(ICON_GENERATE_14));

    auto *completer = new QCompleter(vendors, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_form->vendorLine->setCompleter(completer);
    m_form->vendorLine->setPlaceholderText(tr("Enter vendor name"));
    connect(completer, QOverload<const QString &>::of(&QCompleter::activated), this,
            &MacAddressManagerWidget::completerActivated);
}

MacAddressManagerWidget::~MacAddressManagerWidget()
{
    // Form holds plain pointers, so this frees only the struct; Qt deletes the widgets through
    // their parent.
    delete m_form;
}

void MacAddressManagerWidget::setupForm()
{
    m_form = new Form;
    setObjectName(QStringLiteral("MacAddressManagerWidget"));
    resize(170, 70);

    m_form->gridLayout = new QGridLayout(this);
    m_form->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_form->gridLayout->setContentsMargins(0, 4, 0, 0);

    m_form->label = new QLabel(formText(QT_TRANSLATE_NOOP("MacAddressManagerWidget", "Vendor")), this);
    m_form->label->setObjectName(QStringLiteral("label"));
    m_form->gridLayout->addWidget(m_form->label, 0, 0);

    m_form->vendorLine = new QLineEdit(this);
    m_form->vendorLine->setObjectName(QStringLiteral("vendorLine"));
    m_form->vendorLine->setPlaceholderText(formText(QT_TRANSLATE_NOOP("MacAddressManagerWidget", "Enter vendor name")));
    m_form->gridLayout->addWidget(m_form->vendorLine, 0, 1, 1, 2);

    m_form->label_2 = new QLabel(formText(QT_TRANSLATE_NOOP("MacAddressManagerWidget", "Mac address")), this);
    m_form->label_2->setObjectName(QStringLiteral("label_2"));
    m_form->gridLayout->addWidget(m_form->label_2, 1, 0);

    m_form->macAddressLine = new QLineEdit(this);
    m_form->macAddressLine->setObjectName(QStringLiteral("macAddressLine"));
    // Each H takes a hexadecimal digit and the colons are fixed, so text() contains them even in
    // an empty field, as ":::::".
    m_form->macAddressLine->setInputMask(QStringLiteral("HH:HH:HH:HH:HH:HH"));
    m_form->gridLayout->addWidget(m_form->macAddressLine, 1, 1);

    m_form->randomButton = new QToolButton(this);
    m_form->randomButton->setObjectName(QStringLiteral("randomButton"));
    m_form->randomButton->setToolTip(formText(QT_TRANSLATE_NOOP("MacAddressManagerWidget", "Generate a random MAC address")));
    m_form->gridLayout->addWidget(m_form->randomButton, 1, 2);

    setTabOrder(m_form->vendorLine, m_form->macAddressLine);
    setTabOrder(m_form->macAddressLine, m_form->randomButton);

    // Finds the children by object name and connects on_macAddressLine_textChanged and
    // on_randomButton_clicked, so it has to follow the setObjectName calls; renaming an object or
    // a slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

QString MacAddressManagerWidget::macAddress() const
{
    return m_form->macAddressLine->text();
}

void MacAddressManagerWidget::setMacAddress(QString address)
{
    m_form->macAddressLine->setText(address);
}

void MacAddressManagerWidget::generateRandomAddress(QString vendor)
{
    if (!m_macAddressManager || !m_macAddressManager->proxy())
        return;
    m_macAddressManager->proxy()->begin_generateRandomAddress(vendor, this,
                                                              &MacAddressManagerWidget::_generateRandomAddressSlot);
}

void MacAddressManagerWidget::setReadOnly(bool readOnly)
{
    m_form->vendorLine->setReadOnly(readOnly);
    m_form->macAddressLine->setReadOnly(readOnly);
    m_form->randomButton->setEnabled(!readOnly);
}

QPair<QLabel *, QLineEdit *> MacAddressManagerWidget::vendorRow() const
{
    return qMakePair(m_form->label, m_form->vendorLine);
}

QList<QWidget *> MacAddressManagerWidget::macAddressRow() const
{
    return {m_form->randomButton, m_form->macAddressLine, m_form->label_2};
}

void MacAddressManagerWidget::_generateRandomAddressSlot(QString address)
{
    setMacAddress(address);
}

void MacAddressManagerWidget::_getVendorFromPrefixSlot(QString vendor)
{
    m_vendor = vendor;
    m_form->vendorLine->setText(vendor);
}

void MacAddressManagerWidget::on_macAddressLine_textChanged(QString macAddress)
{
    const QString prefix = macAddress.left(kPrefixLength);
    // "00:1a:2b:00:00:00" asks about "00:1a:2b"; a change in the last three octets leaves the
    // prefix equal to m_lastPrefix and asks nothing. An unfinished "00:1a:2" fails the pattern,
    // and the vendor line keeps its text.
    if (prefix.contains(QRegExp(kPrefixPattern)) && prefix != m_lastPrefix && m_macAddressManager
        && m_macAddressManager->proxy()) {
        // An answer for a prefix the address no longer has is dropped: the
        // vendor shown is always the current prefix's.
        m_macAddressManager->proxy()->begin_getVendorFromPrefix(prefix, this, [this, prefix](QString vendor) {
            if (m_form->macAddressLine->text().left(kPrefixLength) == prefix)
                _getVendorFromPrefixSlot(vendor);
        });
    }
    // Stored for incomplete prefixes too, so deleting a digit and typing it again counts as a
    // change and asks again.
    m_lastPrefix = prefix;
}

void MacAddressManagerWidget::on_randomButton_clicked()
{
    generateRandomAddress(m_form->vendorLine->text());
}

void MacAddressManagerWidget::completerActivated(QString vendor)
{
    CapronaSession *session = CapronaSession::instance();
    // The completer works on the list read at construction, so the name is looked up, case
    // included, in the session's current list before an address is requested.
    if (session && session->macAddressVendors().contains(vendor, Qt::CaseSensitive))
        generateRandomAddress(vendor);
}

} // namespace Cpn
