// An entity catalog model fed by a catalog object that talks to no
// platform: the test makes folders and entries from Slice values and
// announces them through the catalog's own signals, as its pushes would.
#pragma once

#include <EntityCatalogModel.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FolderEntry.h>

#include <common/entries.h>

#include <QModelIndex>
#include <QObject>
#include <QScopedPointer>

class EntityCatalogStandIn
{
public:
    EntityCatalogStandIn()
        : catalog(new VsrClient::EntityEntryCatalog(nullptr))
        , model(new Cpn::EntityCatalogModel)
    {
        model->setEntryCatalog(catalog.data());
    }
    ~EntityCatalogStandIn()
    {
        model.reset();
        catalog.reset();
    }

    // A folder object (owned by the stand-in), announced as added.
    VsrClient::FolderEntry* addFolder(qlonglong id, qlonglong parentId, const QString& name)
    {
        VsrClient::FolderEntry* folder = makeFolder(id, parentId, name);
        emit catalog->folderAdded(folder);
        return folder;
    }

    VsrClient::FolderEntry* makeFolder(qlonglong id, qlonglong parentId, const QString& name)
    {
        Vsr::FolderPtr data = new Vsr::Folder;
        data->id = id;
        data->parentId = parentId;
        data->name = name;
        return new VsrClient::FolderEntry(data, &owner);
    }

    // A domain entry object, with the linked clones given, announced as
    // added.
    VsrClient::DomainEntry* addDomain(qlonglong id, qlonglong parentId, const QString& name,
                                      const QStringList& linkedDomains = QStringList())
    {
        Vsr::DomainEntryPtr data = new Vsr::DomainEntry;
        data->id = id;
        data->parentId = parentId;
        data->name = name;
        data->uuid = QStringLiteral("uuid-%1").arg(id);
        data->linkedDomains = linkedDomains;
        VsrClient::DomainEntry* entry = new VsrClient::DomainEntry(data, &owner);
        emit catalog->entityAdded(entry);
        return entry;
    }

    // The model's index of the row showing the catalog id (kinds 2 and 3).
    QModelIndex indexOf(qlonglong id, int column = 0, const QModelIndex& parent = QModelIndex()) const
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (Cpn::EntityCatalogModel::itemTypeOf(index) != 1
                && index.data(Qt::UserRole + 10).toLongLong() == id)
                return index.sibling(row, column);
            const QModelIndex found = indexOf(id, column, index);
            if (found.isValid())
                return found;
        }
        return QModelIndex();
    }

    QModelIndex top() const { return model->index(0, 0); }

    QObject owner;
    QScopedPointer<VsrClient::EntityEntryCatalog> catalog;
    QScopedPointer<Cpn::EntityCatalogModel> model;
};
