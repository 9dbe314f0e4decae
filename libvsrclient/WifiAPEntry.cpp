/*
 * Reads and edits an access point's Slice object in place, checking new values before they are
 * stored; nothing here sends them anywhere. Every getter and setter reaches the object through
 * checkedWifiAP(), so without a matching object they throw instead of returning a default. Setters
 * answer 0 for stored, 1 for refused and 2 for unchanged. The password rule depends on the stored
 * authentication type, so the type has to be set before the password.
 */
#include <libvsrclient/WifiAPEntry.h>

#include <IceUtil/Exception.h>

#include <QHash>
#include <QRegularExpression>

namespace VsrClient
{

namespace
{

// The one translation between the names the class speaks and the values
// the Slice object stores.
const QHash<int, QString> authenticationTypeNames = {
    {Vsr::NONE, QStringLiteral("NONE")},
    {Vsr::WEP, QStringLiteral("WEP")},
    {Vsr::WPA1, QStringLiteral("WPA1")},
    {Vsr::WPA2, QStringLiteral("WPA2")},
    {Vsr::WPA12, QStringLiteral("WPA12")},
};

const int MaxSsidLength = 32;

// anchoredPattern() makes the pattern cover the text from its first to its last character. Without
// it, a longer text that merely contains a valid MAC address or key would match.
bool matchesWhole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool isSsidValid(const QString& ssid)
{
    // Applies to the first character only: "#lab" is refused, "lab#1" passes. An empty SSID passes
    // all three tests.
    static const QRegularExpression forbiddenStart(QStringLiteral("^(!|#|;)"));
    static const QRegularExpression forbiddenCharacter(QStringLiteral("(/|\\]|\\+|\"|\\t)"));
    return !forbiddenStart.match(ssid).hasMatch() && !forbiddenCharacter.match(ssid).hasMatch()
        && ssid.size() <= MaxSsidLength;
}

} // namespace

WifiAPEntryPrivate::WifiAPEntryPrivate() = default;

WifiAPEntryPrivate::WifiAPEntryPrivate(const WifiAPEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                       const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
{
}

WifiAPEntryPrivate::~WifiAPEntryPrivate() = default;

// The private part must be created as a WifiAPEntryPrivate, because clone() casts it back to that
// class without a check.
WifiAPEntry::WifiAPEntry(Vsr::EntityEntryPtr wifiApEntry, QObject* parent)
    : EntityEntry(*new WifiAPEntryPrivate, wifiApEntry, parent)
{
}

WifiAPEntry::WifiAPEntry(WifiAPEntryPrivate* d, QObject* parent) : EntityEntry(*d, parent)
{
}

WifiAPEntry::~WifiAPEntry() = default;

Vsr::WifiAPEntryPtr WifiAPEntry::wifiApEntryPtr() const
{
    return Vsr::WifiAPEntryPtr::dynamicCast(d_item->data);
}

Vsr::WifiAPEntryPtr WifiAPEntry::checkedWifiAP() const
{
    const Vsr::WifiAPEntryPtr data = wifiApEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

QString WifiAPEntry::macAddress() const
{
    return checkedWifiAP()->macAddress;
}

int WifiAPEntry::setMacAddress(const QString& macAddress)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    // Tested before the format, so a stored address given again yields 2 even if it breaks the
    // pattern. The comparison is case-sensitive: the same address in other letter case counts as a
    // change.
    if (data->macAddress == macAddress)
        return 2;
    if (!matchesWhole(QStringLiteral("(?:[0-9a-fA-F]{2}:){5}[0-9a-fA-F]{2}"), macAddress))
        return 1;
    data->macAddress = macAddress;
    return 0;
}

QString WifiAPEntry::ssid() const
{
    return checkedWifiAP()->ssid;
}

int WifiAPEntry::setSsid(const QString& ssid)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    if (data->ssid == ssid)
        return 2;
    if (!isSsidValid(ssid))
        return 1;
    data->ssid = ssid;
    return 0;
}

QString WifiAPEntry::authenticationType() const
{
    return authenticationTypeNames.value(checkedWifiAP()->authenticationType);
}

int WifiAPEntry::setAuthenticationType(const QString& authenticationType)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    // A name that is not in the table counts as "NONE" in this comparison.
    if (authenticationTypeNames.key(authenticationType, Vsr::NONE) == data->authenticationType)
        return 2;
    for (auto i = authenticationTypeNames.constBegin(); i != authenticationTypeNames.constEnd(); ++i) {
        if (i.value() != authenticationType)
            continue;
        data->authenticationType = static_cast<Vsr::WifiAuthenticationType>(i.key());
        // An open network has no key. A switch between the other types keeps the password and does
        // not check it again.
        if (data->authenticationType == Vsr::NONE)
            data->password.clear();
        return 0;
    }
    // Reached for an unknown name while the stored type is not NONE; with NONE stored, the
    // comparison above has already returned 2.
    return 1;
}

QString WifiAPEntry::password() const
{
    return checkedWifiAP()->password;
}

int WifiAPEntry::setPassword(const QString& password, bool hexadecimal)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    // Validity comes first here, unlike in the other setters: a stored password that does not fit
    // the current type yields 1, not 2, when it is given again.
    if (!isPasswordValid(password, authenticationType(), hexadecimal))
        return 1;
    if (data->password == password)
        return 2;
    data->password = password;
    return 0;
}

int WifiAPEntry::channel() const
{
    return checkedWifiAP()->channel;
}

int WifiAPEntry::setChannel(int channel)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    if (data->channel == channel)
        return 2;
    if (channel < 1 || channel > 11)
        return 1;
    data->channel = channel;
    return 0;
}

bool WifiAPEntry::isHidden() const
{
    return checkedWifiAP()->hidden;
}

int WifiAPEntry::setHidden(bool hidden)
{
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    if (data->hidden == hidden)
        return 2;
    data->hidden = hidden;
    return 0;
}

bool WifiAPEntry::isHexadecimal(const QString& key, int length)
{
    // The length becomes the repeat count, so 10 gives "{10}" and a key of 9 or 11 digits fails.
    return matchesWhole(QStringLiteral("(\\d|[a-f]|[A-F]){%1}").arg(length), key);
}

// WEP takes 5, 13 or 16 characters, or twice as many hexadecimal digits. The WPA types take 8 to
// 63 characters without the flag, or exactly 64 digits with it; ten digits with the flag therefore
// pass for WEP and fail for WPA2. Any other type name, "NONE" and the empty name included, accepts
// every password.
bool WifiAPEntry::isPasswordValid(const QString& password, const QString& authenticationType, bool hexadecimal)
{
    const int n = password.size();
    if (authenticationType == QLatin1String("WEP")) {
        if (!hexadecimal)
            return n == 5 || n == 13 || n == 16;
        return (n == 10 || n == 26 || n == 32) && isHexadecimal(password, n);
    }
    if (authenticationType == QLatin1String("WPA1") || authenticationType == QLatin1String("WPA2")
        || authenticationType == QLatin1String("WPA12")) {
        if (n >= 8 && n <= 63)
            return !hexadecimal;
        if (n == 64)
            return hexadecimal && isHexadecimal(password, 64);
        return false;
    }
    return true;
}

void WifiAPEntry::setDefaultValues()
{
    // The base class goes first so that the values below have the last word. They are written
    // directly, without the setters, and the MAC address, SSID and password are not touched here.
    EntityEntry::setDefaultValues();
    const Vsr::WifiAPEntryPtr data = checkedWifiAP();
    data->name = tr("Default Wi-Fi AP");
    data->authenticationType = Vsr::WPA2;
    data->channel = 6;
    data->hidden = false;
}

WifiAPEntry* WifiAPEntry::clone(QObject* parent) const
{
    const WifiAPEntryPrivate* d = static_cast<const WifiAPEntryPrivate*>(d_item);
    const auto properties = sliceCopy<Vsr::EntityEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::WifiAPEntryPtr>(checkedData());
    return new WifiAPEntry(new WifiAPEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
