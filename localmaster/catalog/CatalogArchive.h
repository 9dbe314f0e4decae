// The archive files of the catalog importer. An archive is a JSON document
// {"format": "caprona-archive-1", "owner": ..., "descriptor": ...,
// "entities": [...], "topologies": [...]} whose values are the base64 of
// the values' Ice encoding (the descriptor, each entity entry, each
// topology entry), so that every kind of entry comes back exactly as it was
// exported; "owner" is the id of the user who exported it, absent from the
// platform's own archives. Topologies are kept in "<name>.vsa" files,
// single entity entries in "<uuid>.vse" files.
#pragma once

#include <common/archives.h>
#include <common/entries.h>

#include <Ice/Communicator.h>

#include <QList>
#include <QString>

namespace LocalMaster
{

class CatalogArchive
{
public:
    static const char* const TopologySuffix;
    static const char* const EntrySuffix;

    /// The user who exported the archive; 0 for the platform's own.
    Ice::Long owner = 0;
    Vsr::ArchiveDescriptorPtr descriptor;
    QList<Vsr::EntityEntryPtr> entities;
    QList<Vsr::TopologyEntryPtr> topologies;

    /// Reads path; false when it is not an archive.
    bool read(const Ice::CommunicatorPtr& communicator, const QString& path);
    /// Writes the archive to path (replacing it); false on failure. Values
    /// are encoded on the communicator of the platform's servants.
    bool write(const QString& path) const;

    /// The entity entry of the archive with that UUID, or null.
    Vsr::EntityEntryPtr entity(const QString& uuid) const;
    /// A descriptor listing what the archive holds, named name.
    static Vsr::ArchiveDescriptorPtr describe(const QString& name, const QList<Vsr::EntityEntryPtr>& entities,
                                              const QList<Vsr::TopologyEntryPtr>& topologies);
    /// The record of one entity entry.
    static Vsr::ArchiveEntryRecord record(const Vsr::EntityEntryPtr& entry);
};

} // namespace LocalMaster
