/*
 * Builds the form of a wireless access point and writes unlocked fields back when the page is
 * validated. Most rows bind a getter and a setter of the entry, but the key row is assembled by
 * hand, as its hint and its hexa box depend on the authentication type. The type, the key text and
 * the hexa box act on one another through two slots that touch widgets only, not the entry. The
 * constructor creates these widgets, sets their first state and then connects the key's signals.
 */
#include "WifiAPPage.h"

#include "MacAddressManagerWidget.h"

#include <libvsrclient/WifiAPEntry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Cpn
{

namespace
{

const int FirstChannel = 1;
const int LastChannel = 11;
const QString NoAuthentication = QStringLiteral("NONE");

} // namespace

WifiAPPage::WifiAPPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                       bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    // An entry of another class, or null, leaves the form without the rows below.
    auto* accessPoint = qobject_cast<VsrClient::WifiAPEntry*>(entry);
    if (!accessPoint)
        return;
    using AccessPoint = VsrClient::WifiAPEntry;

    addTextField(tr("SSID"), member(accessPoint, &AccessPoint::ssid), member(accessPoint, &AccessPoint::setSsid));

    // MAC address: the widget's own rows, laid out in this form.
    const bool macLocked = isLocked(0);
    QLabel* macLabel = nullptr;
    m_macAddressWidget = addMacAddressRows(accessPoint->macAddress(), macLocked, &macLabel);
    if (!macLocked) {
        onValidated(m_macAddressWidget, [this, accessPoint, macLabel] {
            handleResult(accessPoint->setMacAddress(m_macAddressWidget->macAddress()), macLabel);
        });
    }

    QStringList channels;
    for (int channel = FirstChannel; channel <= LastChannel; ++channel)
        channels << channelText(channel);
    addComboBoxField(
        tr("Channel"), channels, [accessPoint] { return channelText(accessPoint->channel()); },
        [accessPoint](const QString& text) {
            bool ok = false;
            // The number before the first space is the channel: "6 : 2.437 GHz" gives 6. Text
            // without one yields 1 as the result and does not reach setChannel().
            const int channel = text.section(QLatin1Char(' '), 0, 0).toInt(&ok);
            return ok ? accessPoint->setChannel(channel) : 1;
        });

    FieldRow<QComboBox> authentication = addComboBoxField(
        tr("Authentication type"),
        {NoAuthentication, QStringLiteral("WEP"), QStringLiteral("WPA1"), QStringLiteral("WPA2"), QStringLiteral("WPA12")},
        member(accessPoint, &AccessPoint::authenticationType), member(accessPoint, &AccessPoint::setAuthenticationType));
    m_authenticationComboBox = authentication.editor;
    // From here on a change of type runs _handlePasswordField(), which uses the hexa box and the
    // hint label created further down, so the type must not be changed before they exist.
    connect(m_authenticationComboBox, &QComboBox::currentTextChanged, this, &WifiAPPage::_handlePasswordField);

    auto* keyRow = new QHBoxLayout;
    FieldFlags keyFlags = 0;
    FieldRow<QLineEdit> key = createLineEditRow(QString(), keyFlags, keyRow);
    m_keyLineEdit = key.editor;
    m_keyLineEdit->setEchoMode(QLineEdit::Password);
    m_keyLineEdit->setText(accessPoint->password());
    m_keyLineEdit->setProperty("class", QStringLiteral("input text-input text-input--darken"));
    FieldFlags hexaFlags = 0;
    FieldRow<QCheckBox> hexa = createCheckBoxRow(tr("Hexa"), hexaFlags, keyRow);
    m_hexaCheckBox = hexa.editor;
    m_hexaCheckBox->setProperty("class", QStringLiteral("checkbox checkbox--darken"));
    auto* keyLabel = new QLabel(tr("Password"), this);
    keyLabel->setBuddy(m_keyLineEdit);
    formLayout()->addRow(keyLabel, keyRow);

    addCheckBoxField(tr("Hidden"), member(accessPoint, &AccessPoint::isHidden),
                     member(accessPoint, &AccessPoint::setHidden));

    m_hintLabel = new QLabel(this);
    formLayout()->addRow(QString(), m_hintLabel);

    // Connected last: the key is checked against the type just written. With
    // no authentication the key is cleared, not kept hidden.
    if (!isFieldLocked(keyFlags, isDefined, creating)) {
        onValidated([this, accessPoint, keyLabel] {
            const bool none = m_authenticationComboBox->currentText() == NoAuthentication;
            handleResult(accessPoint->setPassword(none ? QString() : m_keyLineEdit->text(),
                                                  !none && m_hexaCheckBox->isChecked()),
                         keyLabel);
        });
    }

    // Filled before _handlePasswordField() runs, since that call shows or hides exactly these
    // widgets.
    m_passwordWidgets = {keyLabel, m_keyLineEdit, hexa.label, m_hexaCheckBox, m_hintLabel};
    // A stored key that only hexadecimal digits make valid opens as such.
    _activateCheckBoxHexaWhenNeeded();
    _handlePasswordField(accessPoint->authenticationType());

    // Also fires when _activateCheckBoxHexaWhenNeeded() flips the box, so the hint follows a typed
    // key as well as a click.
    connect(m_hexaCheckBox, &QCheckBox::stateChanged, this,
            [this] { _handlePasswordField(m_authenticationComboBox->currentText()); });
    connect(m_keyLineEdit, &QLineEdit::textChanged, this, &WifiAPPage::_activateCheckBoxHexaWhenNeeded);
}

WifiAPPage::~WifiAPPage() = default;

QString WifiAPPage::channelText(int channel)
{
    // Channels lie 5 MHz apart, starting at 2.412 GHz: channel 6 gives 412 + 5 * 5 = 437, hence
    // "2.437". Channels 1 to 11 stay at three digits, so no padding is needed.
    return QStringLiteral("%1 : 2.%2 GHz").arg(channel).arg(412 + 5 * (channel - 1));
}

void WifiAPPage::_handlePasswordField(const QString& text)
{
    const bool visible = text != NoAuthentication;
    for (QWidget* widget : qAsConst(m_passwordWidgets))
        widget->setVisible(visible);
    const bool hexadecimal = m_hexaCheckBox->isChecked();
    // Two hexadecimal digits make one byte, so the WEP digit counts are twice the character
    // counts: 10 for 5, 26 for 13, 32 for 16.
    if (text == QLatin1String("WEP")) {
        m_hintLabel->setText(hexadecimal ? tr("%1, %2 or %3 hexadecimal digits").arg(10).arg(26).arg(32)
                                         : tr("%1, %2 or %3 characters").arg(5).arg(13).arg(16));
    } else {
        m_hintLabel->setText(hexadecimal ? tr("%1 hexadecimal digits").arg(64)
                                         : tr("between %1 and %2 characters").arg(8).arg(63));
    }
}

void WifiAPPage::_activateCheckBoxHexaWhenNeeded()
{
    const QString key = m_keyLineEdit->text();
    const int length = key.size();
    const QString type = m_authenticationComboBox->currentText();
    const bool wepLength = length == 10 || length == 26 || length == 32;
    // These lengths are not valid as plain characters for the type, so the content decides: 26
    // hexadecimal digits under WEP check the box, 26 other characters clear it. At any other
    // length, such as 12, the box keeps the user's choice.
    if ((wepLength && type == QLatin1String("WEP")) || (length == 64 && type.startsWith(QLatin1String("WPA"))))
        m_hexaCheckBox->setChecked(VsrClient::WifiAPEntry::isHexadecimal(key, length));
}

} // namespace Cpn
