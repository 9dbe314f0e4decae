// Holder of the platform's catalog importer: keeps its proxy, forwards the
// server's progress reports, and builds the export descriptor of an entity
// entry. Imports and exports are requested on the proxy it hands out.
#ifndef VSRCLIENT_CATALOGIMPORTER_H
#define VSRCLIENT_CATALOGIMPORTER_H

#include <common/proxies_catalogimporter.h>

#include <QObject>
#include <QSharedPointer>

namespace VsrClient
{

class EntityEntry;
class Session;

class CatalogImporterPrivate
{
public:
    QSharedPointer<Vsr::ProxyCatalogImporter> proxy;
};

class CatalogImporter : public QObject
{
    Q_OBJECT

public:
    explicit CatalogImporter(Session* parent);
    ~CatalogImporter() override;

    // Keeps the proxy, forwards its progress and reports loaded(); no
    // remote call.
    void load(QSharedPointer<Vsr::ProxyCatalogImporter> proxy);
    QSharedPointer<Vsr::ProxyCatalogImporter> catalogImporterProxy() const;

    // The export descriptor of an entity entry; the entry is not changed and
    // nothing is sent. Throws IceUtil::NullHandleException for an entry
    // without data.
    static Vsr::EntityEntryDescriptorPtr createEntityDescriptor(EntityEntry* entry);

Q_SIGNALS:
    void loaded();
    void progressUpdated(int value);

private:
    CatalogImporterPrivate* d;
};

} // namespace VsrClient

#endif
