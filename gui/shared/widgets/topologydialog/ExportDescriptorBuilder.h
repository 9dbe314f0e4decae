// Describes one catalog topology for export: the archive's name, the entity
// entries that go into it (linked-clone bases included, templates without
// resources left out) with their compression, the folders that hold them,
// the graphics they use and the topology itself. Where the entries, folders
// and compression choices come from is left to the subclass.
#ifndef CPN_EXPORTDESCRIPTORBUILDER_H
#define CPN_EXPORTDESCRIPTORBUILDER_H

#include <common/archives.h>
#include <common/entries.h>

#include <QDateTime>
#include <QString>

namespace VsrClient
{
class FolderEntry;
}

namespace Cpn
{

class ExportDescriptorBuilder
{
public:
    virtual ~ExportDescriptorBuilder();

    // newName names the topology in the archive; now dates it.
    Vsr::ArchiveDescriptorPtr build(const Vsr::TopologyEntryPtr& topology, const QString& newName,
                                    const QDateTime& now) const;

    // "Topology-<uuid>-<name>-<yyyyMMdd-hhmmss>", reduced to a plain file
    // name.
    static QString archiveName(const QString& uuid, const QString& name, const QDateTime& now);
    // Path separators, control characters, ".." and a leading "." become
    // "_", so that the name stays one file inside the archive folder.
    static QString safeFileName(const QString& name);

protected:
    // The catalog's entity entry with that UUID; null when unknown.
    virtual Vsr::EntityEntryPtr entryByUuid(const QString& uuid) const = 0;
    // The catalog folder with that id; null when unknown.
    virtual VsrClient::FolderEntry* folder(qlonglong id) const = 0;
    // Whether the entity entry with that UUID is to be compressed.
    virtual bool isCompressed(const QString& uuid) const = 0;
};

} // namespace Cpn

#endif // CPN_EXPORTDESCRIPTORBUILDER_H
