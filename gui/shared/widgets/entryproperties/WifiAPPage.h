// SSID, MAC address, channel, authentication with its key, and the hidden
// flag of a Wi-Fi access point.
#ifndef CPN_WIFIAPPAGE_H
#define CPN_WIFIAPPAGE_H

#include "Page.h"

namespace Cpn
{

class WifiAPPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE WifiAPPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~WifiAPPage() override;
};

} // namespace Cpn

#endif // CPN_WIFIAPPAGE_H
