// Moves catalog content in and out of the platform as files of the data
// folder "archives": topology archives ("<name>.vsa"), exported entity
// entries ("<uuid>.vse") and virtual-machine images (".ova", ".ovf"). An
// exported archive belongs to the user who exported it: only that user
// exports again under its name.
#pragma once

#include <common/qiceobj_catalogimporter.h>

#include <optional>

namespace LocalMaster
{

class CatalogArchive;
class CatalogStore;

class CatalogImporterI : public _Vsr_CatalogImporter
{
public:
    CatalogImporterI(CatalogStore* entities, CatalogStore* topologies);

    bool importData(const Vsr::ImportablePtr& importable, const QString& entityStorage,
                    const QString& topologyStorage, const Vsr::ImportOptionsList& options,
                    const Ice::Current& current) override;
    bool exportData(const Vsr::DescriptorPtr& descriptor, bool createTar, const Ice::Current& current) override;
    Vsr::ImportableArchiveList getArchiveList(const Ice::Current& current) override;
    Vsr::ImportableEntryList getEntryList(const Ice::Current& current) override;

private:
    /// The file of the archive folder named name; nothing when name is not
    /// a plain file name.
    std::optional<QString> _file(const QString& name) const;
    /// How long writing a topology archive takes here, after the answer.
    static const int ExportMs = 500;

    /// True when the caller may write an archive at path: nothing is there,
    /// or an archive of the same owner (0: the platform's own calls).
    bool _mayReplace(const QString& path, bool client, Ice::Long owner) const;
    /// Writes archive, owned by the caller, to path; false when path holds
    /// an archive of someone else (left as it is) or on failure.
    bool _write(CatalogArchive& archive, const QString& path, const Ice::Current& current);
    bool _write(CatalogArchive& archive, const QString& path, bool client, Ice::Long owner);
    bool _importArchive(const QString& path, const QString& entityStorage, const QString& topologyStorage,
                        const Vsr::ImportOptionsList& options, const Ice::Current& current);
    bool _importEntry(const Vsr::ImportableEntryPtr& importable, const QString& entityStorage,
                      const Vsr::ImportOptions& options, const Ice::Current& current);
    /// Adds a copy of entry to the entity catalog as an import; 0 on failure.
    Ice::Long _addEntity(const Vsr::EntityEntryPtr& entry, const QString& storage, const Vsr::ImportOptions& options,
                         const Ice::Current& current);
    bool _applyAcls(CatalogStore* store, Ice::Long itemId, const Korrin::ACLList& acls, const Ice::Current& current);
    bool _exportTopology(const Vsr::ArchiveDescriptorPtr& descriptor, const Ice::Current& current);
    bool _exportEntry(const Vsr::EntityEntryDescriptorPtr& descriptor, const Ice::Current& current);

    CatalogStore* _entities;
    CatalogStore* _topologies;
    QString _folder;
};

} // namespace LocalMaster
