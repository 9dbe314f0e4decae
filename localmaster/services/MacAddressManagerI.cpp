/*
 * Hands out MAC addresses from one pool per three-byte prefix and translates between vendors and
 * prefixes. An address is treated as a 48-bit number whose upper half picks the pool and whose
 * lower half is the suffix within it. Random and sequential requests both go through _reserve,
 * which marks the suffix as in use, so neither kind can repeat an address the other still holds. A
 * suffix stays taken until release gives it back. The pools are guarded by the platform mutex.
 */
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

// The bytes of "hh:hh:..." as one number; the text is of that form.
quint64 bytesOf(const QString& text)
{
    quint64 value = 0;
    for (const QString& part : text.split(QLatin1Char(':'))) {
        value = (value << 8) | part.toUInt(nullptr, 16);
    }
    return value;
}

// The table writes the QEMU prefix with the same bytes as LocalPrefix, so addresses for that
// vendor, for an unknown one and for the platform's own cards share one pool.
quint32 vendorPrefix(const QString& vendor)
{
    for (const Vendor& v : Vendors) {
        if (vendor.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0) {
            return quint32(bytesOf(QLatin1String(v.prefix)));
        }
    }
    return quint32(bytesOf(QLatin1String(MacAddressManagerI::LocalPrefix)));
}

QString addressText(quint32 prefix, quint32 suffix)
{
    static const char digits[] = "0123456789abcdef";
    const quint64 value = (quint64(prefix) << 24) | suffix;
    // The text starts as 17 colons and only positions 3i and 3i+1 are overwritten, which leaves
    // the separators standing. Prefix 0x525400 with suffix 1 becomes "52:54:00:00:00:01".
    QString text(17, QLatin1Char(':'));
    for (int i = 0; i < 6; ++i) {
        const int byte = int((value >> (8 * (5 - i))) & 0xff);
        text[3 * i] = QLatin1Char(digits[byte >> 4]);
        text[3 * i + 1] = QLatin1Char(digits[byte & 0xf]);
    }
    return text;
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
    return _reserve(vendorPrefix(QString()), false);
}

void MacAddressManagerI::release(const QString& mac)
{
    if (!isValidAddress(mac)) {
        return;
    }
    const quint64 value = bytesOf(mac);
    const quint32 suffix = quint32(value & (SuffixCount - 1));
    QMutexLocker locker(&_platform.mutex());
    const auto pool = _pools.find(quint32(value >> 24));
    // An address that is not in use is ignored, so releasing one twice has no further effect.
    if (pool == _pools.end() || !pool->inUse.remove(suffix)) {
        return;
    }
    // Only a suffix below the fresh mark goes into freed; the mark still has to pass the others
    // and will find them free. With fresh at 3, releasing 2 puts it in freed, while releasing a
    // random 9 just clears its use.
    if (suffix < pool->fresh) {
        pool->freed.insert(suffix);
    }
}

bool MacAddressManagerI::isValidAddress(const QString& mac)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{2}(:[0-9a-fA-F]{2}){5}$"));
    return form.match(mac).hasMatch();
}

QString MacAddressManagerI::_reserve(quint32 prefix, bool random)
{
    QMutexLocker locker(&_platform.mutex());
    // The first request for a prefix creates its pool here, empty and with fresh at 1.
    Pool& pool = _pools[prefix];
    // Suffix 0 is never given.
    if (quint32(pool.inUse.size()) >= SuffixCount - 1) {
        return QString();
    }
    quint32 suffix = 0;
    if (!random) {
        // The platform's own cards take the lowest free address, so that a
        // released one is used again.
        if (!pool.freed.empty()) {
            suffix = *pool.freed.begin();
            pool.freed.erase(pool.freed.begin());
        } else {
            // Only random addresses taken above the fresh mark are passed
            // over, each once.
            while (pool.inUse.contains(pool.fresh)) {
                ++pool.fresh;
            }
            // With freed empty, everything below fresh is in use, and the pool is not full, so the
            // mark has stopped at 0xffffff at the latest.
            suffix = pool.fresh++;
        }
    } else {
        // Random ones start anywhere; the pool is not full, so a free one
        // is found.
        suffix = QRandomGenerator::global()->bounded(SuffixCount - 1) + 1;
        while (pool.inUse.contains(suffix)) {
            // Steps to the next suffix and wraps from 0xffffff to 1, so that 0 is skipped: 5
            // becomes 6, and 0xffffff % 0xffffff + 1 is 1.
            suffix = suffix % (SuffixCount - 1) + 1;
        }
        // A free suffix below the mark is listed in freed. Left there, it would be given out a
        // second time by the next sequential request.
        if (suffix < pool.fresh) {
            pool.freed.erase(suffix);
        }
    }
    pool.inUse.insert(suffix);
    return addressText(prefix, suffix);
}

} // namespace LocalMaster
