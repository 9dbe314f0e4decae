/*
 * Keeps one catalog importer proxy and relays its progress signal to whoever listens to this
 * object. The proxy can be replaced or cleared at any time through load, while the descriptor is
 * built from the entry alone and needs no proxy.
 */
#include <libvsrclient/CatalogImporter.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/Session.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

CatalogImporter::CatalogImporter(Session* parent)
    : QObject(parent)
    , d(new CatalogImporterPrivate)
{
}

CatalogImporter::~CatalogImporter()
{
    delete d;
}

void CatalogImporter::load(QSharedPointer<Vsr::ProxyCatalogImporter> proxy)
{
    // The old proxy is disconnected before the pointer is replaced. Otherwise its progress would
    // still be forwarded, and loading the same proxy twice would report each step twice.
    if (d->proxy)
        disconnect(d->proxy.data(), &Vsr::ProxyCatalogImporter::progressUpdated, this,
                   &CatalogImporter::progressUpdated);
    d->proxy = proxy;
    if (d->proxy)
        connect(d->proxy.data(), &Vsr::ProxyCatalogImporter::progressUpdated, this,
                &CatalogImporter::progressUpdated);
    // Emitted for a null proxy too, so listeners must check catalogImporterProxy() before using
    // it.
    Q_EMIT loaded();
}

QSharedPointer<Vsr::ProxyCatalogImporter> CatalogImporter::catalogImporterProxy() const
{
    return d->proxy;
}

Vsr::EntityEntryDescriptorPtr CatalogImporter::createEntityDescriptor(EntityEntry* entry)
{
    if (!entry)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    const Vsr::EntityEntryPtr data = entry->entityEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);

    Vsr::EntityEntryDescriptorPtr descriptor = new Vsr::EntityEntryDescriptor;
    Vsr::ArchiveEntryRecord& record = descriptor->entry;
    // ice_id() is virtual, so this is the type id of the actual entry kind, not of the base class.
    record.typeId = QString::fromStdString(data->ice_id());
    record.name = data->name;
    record.shortName = data->shortName;
    record.description = data->description;
    record.path = data->path;
    record.uuid = data->uuid;
    record.compression = Vsr::ArchiveCompressionNone;
    record.tags = data->tags;
    return descriptor;
}

} // namespace VsrClient
