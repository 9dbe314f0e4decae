// The archives that the platform offers for import as a tree: one top-level
// row per archive in the order received (row r is archive r), under it the
// group "Entities" with the archive's catalog folders and entity entries,
// and the group "Topologies" with its topologies. Folders may be listed
// before their parent; a folder whose parent is not in the archive is left
// out with its content.
#ifndef CPN_ARCHIVETREEMODEL_H
#define CPN_ARCHIVETREEMODEL_H

#include <TreeModel.h>

#include <common/catalogimporter.h>

#include <QHash>
#include <QPair>

namespace Cpn
{

class ArchiveFolderDescriptorItem;
class ArchiveVirtualFolderItem;

class ArchiveTreeModel : public TreeModel
{
    Q_OBJECT

public:
    explicit ArchiveTreeModel(QObject* parent = nullptr);
    ~ArchiveTreeModel() override;

    void clear();
    void setArchives(const Vsr::ImportableArchiveList& archives);

private:
    void addArchive(const Vsr::ImportableArchivePtr& archive);
    ArchiveVirtualFolderItem* addVirtualFolder(const QString& name, TreeModelItem* parent, int format);
    void addFolders(const Vsr::ArchiveFolderRecordList& records);
    void addEntities(const Vsr::ArchiveEntryRecordList& records);
    void addEntity(TreeModelItem* folder, const Vsr::ArchiveEntryRecord& record);
    void addTopologies(const Vsr::ArchiveTopologyRecordList& records);
    TreeModelItem* findFolder(qint64 id) const;
    bool appendToFolder(qint64 id, TreeModelItem* item);

    ArchiveVirtualFolderItem* m_currentArchive = nullptr;
    ArchiveVirtualFolderItem* m_entitiesFolder = nullptr;
    ArchiveVirtualFolderItem* m_topologiesFolder = nullptr;
    QHash<QPair<ArchiveVirtualFolderItem*, qint64>, ArchiveFolderDescriptorItem*> m_folders;
    // Folders left out of the tree, each with what was put in it.
    QList<ArchiveFolderDescriptorItem*> m_detached;
};

} // namespace Cpn

#endif // CPN_ARCHIVETREEMODEL_H
