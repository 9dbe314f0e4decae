// The network-card vendor names known to the platform's MAC address
// manager, loaded once per session (an empty name first), and the service's
// Qt proxy for further calls (generateRandomAddress, getVendorFromPrefix).
#ifndef LIBVSRCLIENT_MACADDRESSMANAGER_H
#define LIBVSRCLIENT_MACADDRESSMANAGER_H

#include <common/proxies_macaddressmanager.h>

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace VsrClient
{

class MacAddressManagerPrivate;

class MacAddressManager : public QObject
{
    Q_OBJECT

public:
    explicit MacAddressManager(QObject* parent);
    ~MacAddressManager() override;

    // Stores the proxy and asks the vendor list; loaded() follows the answer.
    void load(QSharedPointer<Vsr::ProxyMacAddressManager> proxy);

    // Null until the answer has arrived; owned by the manager.
    QStringList* vendorList() const;
    QSharedPointer<Vsr::ProxyMacAddressManager> proxy() const;

Q_SIGNALS:
    void loaded();

protected Q_SLOTS:
    void _loadVendorListSlot(Korrin::StringList vendorList);

private:
    MacAddressManagerPrivate* d;
};

} // namespace VsrClient

#endif
