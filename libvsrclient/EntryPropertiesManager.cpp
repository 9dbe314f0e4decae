/*
 * Stores the proxy that getEntryProperties() sends its requests through; until load() has supplied
 * one, those requests are dropped with a debug message.
 */
#include <libvsrclient/EntryPropertiesManager.h>

#include <libvsrclient/Session.h>

namespace VsrClient
{

EntryPropertiesManager::EntryPropertiesManager(Session* parent)
    : QObject(parent)
    , d(new EntryPropertiesManagerPrivate)
{
}

EntryPropertiesManager::~EntryPropertiesManager()
{
    delete d;
}

void EntryPropertiesManager::load(QSharedPointer<Vsr::ProxyEntryPropertiesManager> proxy)
{
    d->proxy = proxy;
    Q_EMIT loaded();
}

} // namespace VsrClient
