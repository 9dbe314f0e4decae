// SSID, MAC address, channel, authentication with its key, and the hidden
// flag of a Wi-Fi access point. The key widgets are shown for every type but
// "NONE", with a hint of the lengths the type allows; "Hexa" tells whether
// the key is given as hexadecimal digits and follows the typed key.
#ifndef CPN_WIFIAPPAGE_H
#define CPN_WIFIAPPAGE_H

#include "Page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Cpn
{

class MacAddressManagerWidget;

class WifiAPPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE WifiAPPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                           bool isDefined, bool creating, QWidget* parent = nullptr);
    ~WifiAPPage() override;

    // The text of channel's item: "6 : 2.437 GHz".
    static QString channelText(int channel);

public Q_SLOTS:
    // Shows the key widgets for every type but "NONE" and the type's hint.
    void _handlePasswordField(const QString& text);
    // Checks or clears "Hexa" when the key has a length that only
    // hexadecimal digits may have for the chosen type.
    void _activateCheckBoxHexaWhenNeeded();

private:
    QList<QWidget*> m_passwordWidgets;
    MacAddressManagerWidget* m_macAddressWidget = nullptr;
    QCheckBox* m_hexaCheckBox = nullptr;
    QLabel* m_hintLabel = nullptr;
    QLineEdit* m_keyLineEdit = nullptr;
    QComboBox* m_authenticationComboBox = nullptr;
};

} // namespace Cpn

#endif // CPN_WIFIAPPAGE_H
