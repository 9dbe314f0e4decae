#ifndef VSRCLIENT_WIFIAPENTRY_H
#define VSRCLIENT_WIFIAPENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

class WifiAPEntryPrivate : public EntityEntryPrivate
{
public:
    WifiAPEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    WifiAPEntryPrivate(const WifiAPEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                       const Vsr::EntityEntryPropertiesPtr& properties);
    ~WifiAPEntryPrivate() override;
};

// Catalog entry of a Wi-Fi access point: MAC address, SSID, authentication
// type (by name: "NONE", "WEP", "WPA1", "WPA2", "WPA12"), password, channel
// of the 2.4 GHz band and hidden flag, with the rules of acceptable values.
class WifiAPEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit WifiAPEntry(Vsr::EntityEntryPtr wifiApEntry, QObject* parent = nullptr);
    ~WifiAPEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::WifiAPEntryPtr wifiApEntryPtr() const;

    QString macAddress() const;
    // Six colon-separated pairs of hexadecimal digits, stored as given.
    int setMacAddress(const QString& macAddress);
    QString ssid() const;
    // At most 32 characters; not beginning with "!", "#" or ";"; without
    // "/", "]", "+", '"' or a tab.
    int setSsid(const QString& ssid);
    // The type's name; empty for a value without one.
    QString authenticationType() const;
    // Switching to "NONE" clears the password.
    int setAuthenticationType(const QString& authenticationType);
    QString password() const;
    // Checked against the type stored at the time of the call; the flag
    // selects the hexadecimal rule and is not stored.
    int setPassword(const QString& password, bool hexadecimal);
    int channel() const;
    // 1 to 11.
    int setChannel(int channel);
    bool isHidden() const;
    int setHidden(bool hidden);

    // True when key is exactly length hexadecimal digits.
    static bool isHexadecimal(const QString& key, int length);
    static bool isPasswordValid(const QString& password, const QString& authenticationType, bool hexadecimal);

    void setDefaultValues() override;
    WifiAPEntry* clone(QObject* parent = nullptr) const override;

protected:
    WifiAPEntry(WifiAPEntryPrivate* d, QObject* parent);

private:
    // Throws IceUtil::NullHandleException without data or for another kind.
    Vsr::WifiAPEntryPtr checkedWifiAP() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_WIFIAPENTRY_H
