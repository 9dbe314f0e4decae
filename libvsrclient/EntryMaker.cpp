/*
 * Holds the entry-creation proxy in a private object, which the maker creates from the moved
 * shared pointer and deletes with itself.
 */
#include <libvsrclient/EntryMaker.h>

namespace VsrClient
{

EntryMakerPrivate::EntryMakerPrivate(QSharedPointer<Vsr::ProxyEntryMaker> proxy) : proxy(std::move(proxy))
{
}

EntryMakerPrivate::~EntryMakerPrivate() = default;

EntryMaker::EntryMaker(QObject* parent, QSharedPointer<Vsr::ProxyEntryMaker> proxy)
    : QObject(parent), d(new EntryMakerPrivate(std::move(proxy)))
{
}

EntryMaker::~EntryMaker()
{
    delete d;
}

} // namespace VsrClient
