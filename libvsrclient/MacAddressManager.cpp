/*
 * Holds the MAC address manager's proxy and the vendor list fetched through it. load() stores the
 * proxy and requests the list; vendorList() stays null until one has arrived, so callers have to
 * test it.
 */
#include <libvsrclient/MacAddressManager.h>

#include <QDebug>

namespace VsrClient
{

class MacAddressManagerPrivate
{
public:
    virtual ~MacAddressManagerPrivate() { delete vendorList; }

    QSharedPointer<Vsr::ProxyMacAddressManager> proxy;
    QStringList* vendorList = nullptr;
};

MacAddressManager::MacAddressManager(QObject* parent)
    : QObject(parent)
    , d(new MacAddressManagerPrivate)
{
}

MacAddressManager::~MacAddressManager()
{
    delete d;
}

void MacAddressManager::load(QSharedPointer<Vsr::ProxyMacAddressManager> proxy)
{
    d->proxy = proxy;
    if (!proxy)
        return;
    // A failed request still counts as answered, so that the session's
    // loading completes; the vendor list stays null.
    proxy->begin_getVendorList(
        this, [this](const Korrin::StringList& vendors) { _loadVendorListSlot(vendors); },
        [this](const QSharedPointer<Ice::Exception>& exception) {
            // Ice type ids start with "::", which remove(0, 2) cuts off: "::Ice::TimeoutException"
            // is logged as "Ice::TimeoutException".
            qCritical().noquote() << tr("The vendor list could not be loaded: %1")
                                         .arg(QString::fromStdString(exception->ice_id()).remove(0, 2));
            emit loaded();
        });
}

QStringList* MacAddressManager::vendorList() const
{
    return d->vendorList;
}

QSharedPointer<Vsr::ProxyMacAddressManager> MacAddressManager::proxy() const
{
    return d->proxy;
}

void MacAddressManager::_loadVendorListSlot(Korrin::StringList vendorList)
{
    auto* list = new QStringList;
    // An empty entry comes first, so each vendor sits one index later than in the answer.
    list->append(QString(""));
    list->append(vendorList);
    // Pointers handed out earlier by vendorList() become invalid here if a list is loaded again.
    delete d->vendorList;
    d->vendorList = list;
    emit loaded();
}

} // namespace VsrClient
