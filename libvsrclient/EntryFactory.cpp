#include <libvsrclient/EntryFactory.h>

#include <libvsrclient/DiodeEntry.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/HybridNetcardEntry.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>
#include <libvsrclient/WireEntry.h>

#include <IceUtil/Exception.h>

#include <QHash>
#include <QMetaObject>

namespace VsrClient
{

namespace
{

typedef QHash<QString, QMetaObject> EntryClassRegistry;

// Slice type id to the client class of that kind. Each class declares the
// invokable constructor (Vsr::EntityEntryPtr, QObject*). A kind without a
// row (the machine entry, the bare entity entry) becomes a plain
// EntityEntry. To register a kind, include its header above and add its
// row here.
EntryClassRegistry makeEntryClassRegistry()
{
    const std::pair<const std::string&, const QMetaObject&> rows[] = {
        {Vsr::DomainEntry::ice_staticId(), DomainEntry::staticMetaObject},
        {Vsr::SwitchEntry::ice_staticId(), SwitchEntry::staticMetaObject},
        {Vsr::HybridNetcardEntry::ice_staticId(), HybridNetcardEntry::staticMetaObject},
        {Vsr::WifiAPEntry::ice_staticId(), WifiAPEntry::staticMetaObject},
        {Vsr::WireEntry::ice_staticId(), WireEntry::staticMetaObject},
        {Vsr::TopologyGateEntry::ice_staticId(), TopologyGateEntry::staticMetaObject},
        {Vsr::DiodeEntry::ice_staticId(), DiodeEntry::staticMetaObject},
    };
    EntryClassRegistry registry;
    for (const auto& row : rows)
        registry.insert(QString::fromStdString(row.first), row.second);
    return registry;
}

const EntryClassRegistry& entryClassRegistry()
{
    static const EntryClassRegistry registry = makeEntryClassRegistry();
    return registry;
}

} // namespace

EntityEntry* EntryFactory::createEntry(const Vsr::EntityEntryPtr& data, QObject* parent)
{
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);

    EntityEntry* entry = nullptr;
    const auto row = entryClassRegistry().constFind(QString::fromStdString(data->ice_id()));
    if (row != entryClassRegistry().constEnd()) {
        QObject* object = row->newInstance(Q_ARG(Vsr::EntityEntryPtr, data), Q_ARG(QObject*, parent));
        entry = qobject_cast<EntityEntry*>(object);
        if (!entry)
            delete object;
    }
    if (!entry)
        entry = new EntityEntry(data, parent);

    // The catalog exists whenever the catalog or a live entity builds an
    // entry; without one the entry counts as unlocked.
    const Session* session = PrivateSessionAccessor::currentSession();
    const Catalog* catalog = session ? session->entityEntryCatalog() : nullptr;
    if (catalog) {
        const qlonglong id = entry->id();
        entry->setLocked(catalog->isEntryLocked(id));
        if (entry->isLocked())
            entry->setLockType(catalog->entryLockType(id));
    }
    return entry;
}

} // namespace VsrClient
