#include <localmaster/services/MacAddressManagerI.h>

#include <localmaster/core/Platform.h>

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace LocalMaster
{

namespace
{

struct Vendor
{
    const char* name;
    const char* prefix;
};

// In the order the vendor list gives them.
const Vendor Vendors[] = {
    { "QEMU", "52:54:00" },
    { "Intel", "00:1B:21" },
    { "Realtek", "00:E0:4C" },
    { "VMware", "00:50:56" },
    { "VirtualBox", "08:00:27" },
};

// The three bytes after a prefix.
const quint32 SuffixCount = 1u << 24;

QString vendorPrefix(const QString& vendor)
{
    for (const Vendor& v : Vendors) {
        if (vendor.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0) {
            return QLatin1String(v.prefix);
        }
    }
    return QLatin1String(MacAddressManagerI::LocalPrefix);
}

QString withSuffix(const QString& prefix, quint32 suffix)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(prefix)
        .arg((suffix >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((suffix >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg(suffix & 0xff, 2, 16, QLatin1Char('0'))
        .toLower();
}

} // namespace

const char* const MacAddressManagerI::LocalPrefix = "52:54:00";

MacAddressManagerI::MacAddressManagerI(Platform& platform) : _platform(platform)
{
}

QString MacAddressManagerI::generateRandomAddress(const QString& vendor, const Ice::Current&)
{
    return _reserve(vendorPrefix(vendor), true);
}

QString MacAddressManagerI::getVendorFromPrefix(const QString& prefix, const Ice::Current&)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{2}(:[0-9a-fA-F]{2}){2}$"));
    if (!form.match(prefix).hasMatch()) {
        return QString();
    }
    for (const Vendor& v : Vendors) {
        if (prefix.compare(QLatin1String(v.prefix), Qt::CaseInsensitive) == 0) {
            return QLatin1String(v.name);
        }
    }
    return QString();
}

Korrin::StringList MacAddressManagerI::getVendorList(const Ice::Current&)
{
    Korrin::StringList names;
    for (const Vendor& v : Vendors) {
        names.append(QLatin1String(v.name));
    }
    return names;
}

QString MacAddressManagerI::allocate()
{
    return _reserve(QLatin1String(LocalPrefix), false);
}

void MacAddressManagerI::release(const QString& mac)
{
    if (!isValidAddress(mac)) {
        return;
    }
    QMutexLocker locker(&_platform.mutex());
    _inUse.remove(mac.toLower());
}

bool MacAddressManagerI::isValidAddress(const QString& mac)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{2}(:[0-9a-fA-F]{2}){5}$"));
    return form.match(mac).hasMatch();
}

QString MacAddressManagerI::_reserve(const QString& prefix, bool random)
{
    QMutexLocker locker(&_platform.mutex());
    // The platform's own cards take the lowest free address, so that a
    // released one is used again; random ones start anywhere. Suffix 0 is
    // never given.
    const quint32 start = random ? QRandomGenerator::global()->bounded(SuffixCount - 1) + 1 : 1;
    for (quint32 n = 0; n < SuffixCount - 1; ++n) {
        const quint32 suffix = (start - 1 + n) % (SuffixCount - 1) + 1;
        const QString mac = withSuffix(prefix, suffix);
        if (!_inUse.contains(mac)) {
            _inUse.insert(mac);
            return mac;
        }
    }
    return QString();
}

} // namespace LocalMaster
