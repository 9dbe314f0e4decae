// MAC addresses of the platform: the vendors it knows by prefix, random
// addresses for the client's network-card pages, and the addresses handed
// to the platform's own network cards. No address is handed out twice while
// it is in use.
#pragma once

#include <localmaster/core/Contracts.h>

#include <common/qiceobj_macaddressmanager.h>

#include <QHash>
#include <QSet>

#include <set>

namespace LocalMaster
{

class Platform;

class MacAddressManagerI : public _Vsr_MacAddressManager, public MacAllocator
{
    Q_OBJECT

public:
    /// The prefix of the platform's own addresses: locally administered.
    static const char* const LocalPrefix;

    explicit MacAddressManagerI(Platform& platform);

    /// A random free address with the vendor's prefix; the platform's own
    /// prefix for the empty or an unknown vendor.
    QString generateRandomAddress(const QString& vendor, const Ice::Current& current) override;
    /// The vendor of a prefix "hh:hh:hh" (either letter case); empty for a
    /// prefix of another form or one that no vendor has.
    QString getVendorFromPrefix(const QString& prefix, const Ice::Current& current) override;
    Korrin::StringList getVendorList(const Ice::Current& current) override;

    QString allocate() override;
    void release(const QString& mac) override;

    /// True for "hh:hh:hh:hh:hh:hh", hexadecimal digits in either case.
    static bool isValidAddress(const QString& mac);

private:
    /// The addresses of one prefix, by their last three bytes (the
    /// suffix). Suffixes below fresh are all either in use or in freed, so
    /// that the lowest free suffix is found without probing.
    struct Pool
    {
        QSet<quint32> inUse;
        quint32 fresh = 1;
        std::set<quint32> freed;
    };

    QString _reserve(quint32 prefix, bool random);

    Platform& _platform;
    /// By prefix (the first three bytes).
    QHash<quint32, Pool> _pools;
};

} // namespace LocalMaster
