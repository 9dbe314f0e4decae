// The session's access to the platform's entry-properties manager: given an
// entry, the platform tells which of its properties may be edited and which
// choices each one offers. No cache and no state besides the proxy.
#ifndef VSRCLIENT_ENTRYPROPERTIESMANAGER_H
#define VSRCLIENT_ENTRYPROPERTIESMANAGER_H

#include <common/proxies_entrypropertiesmanager.h>

#include <QDebug>
#include <QObject>
#include <QSharedPointer>

#include <utility>

namespace VsrClient
{

class Session;

class EntryPropertiesManagerPrivate
{
public:
    virtual ~EntryPropertiesManagerPrivate() = default;

    QSharedPointer<Vsr::ProxyEntryPropertiesManager> proxy;
};

class EntryPropertiesManager : public QObject
{
    Q_OBJECT

public:
    explicit EntryPropertiesManager(Session* parent);
    ~EntryPropertiesManager() override;

    // Keeps the proxy and reports loaded() before returning; no remote call.
    void load(QSharedPointer<Vsr::ProxyEntryPropertiesManager> proxy);

    // Asks the platform for the properties of the entry; the answer (a null
    // handle included) is handed to callback in the GUI thread, as long as
    // this manager exists. A failure is only logged and callback is not
    // called. Callers whose own object may go first guard their callable
    // (AsyncGuard).
    template <typename Func>
    void getEntryProperties(Vsr::EntryPtr entry, Func callback)
    {
        if (!d->proxy) {
            qDebug() << tr("The entry properties manager is not loaded: no properties requested");
            return;
        }
        d->proxy->begin_getProperties(entry, this,
                                      [callback = std::move(callback)](const Vsr::EntryPropertiesPtr& properties) mutable {
                                          callback(properties);
                                      });
    }

Q_SIGNALS:
    void loaded();

private:
    EntryPropertiesManagerPrivate* d;
};

} // namespace VsrClient

#endif
