/*
 * Builds the import tree one archive at a time. addArchive() sets the current archive and its
 * group rows, and the other methods place their items relative to those members, so the groups
 * must exist before the records are added. Folders are found by archive and id, which lets
 * entities and late parents be matched in any listing order.
 */
#include "ArchiveTreeModel.h"

#include "ArchiveEntityDescriptorItem.h"
#include "ArchiveFolderDescriptorItem.h"
#include "ArchiveTopologyDescriptorItem.h"
#include "ArchiveVirtualFolderItem.h"

namespace Cpn
{

ArchiveTreeModel::ArchiveTreeModel(QObject* parent)
    : TreeModel(parent)
{
    // clear() and addVirtualFolder() reach the root through the invalid index, so it has to exist
    // before either runs.
    createRootItem(1);
}

ArchiveTreeModel::~ArchiveTreeModel()
{
    clear();
}

void ArchiveTreeModel::clear()
{
    beginResetModel();
    itemFromIndex(QModelIndex())->deleteChildren();
    // Detached folders hang under no root row, so deleting the root's children misses them. Each
    // heads its own subtree, so none is deleted twice.
    qDeleteAll(m_detached);
    m_detached.clear();
    m_currentArchive = nullptr;
    m_entitiesFolder = nullptr;
    m_topologiesFolder = nullptr;
    m_folders.clear();
    endResetModel();
}

void ArchiveTreeModel::setArchives(const Vsr::ImportableArchiveList& archives)
{
    clear();
    for (const Vsr::ImportableArchivePtr& archive : archives)
        addArchive(archive);
}

void ArchiveTreeModel::addArchive(const Vsr::ImportableArchivePtr& archive)
{
    if (!archive || !archive->descriptor)
        return;
    const Vsr::ArchiveDescriptorPtr& descriptor = archive->descriptor;
    m_currentArchive = addVirtualFolder(descriptor->name, nullptr, int(archive->kind));
    m_entitiesFolder = nullptr;
    m_topologiesFolder = nullptr;
    if (!descriptor->folders.isEmpty() || !descriptor->entries.isEmpty()) {
        m_entitiesFolder = addVirtualFolder(tr("Entities"), m_currentArchive, 1);
        addFolders(descriptor->folders);
        addEntities(descriptor->entries);
    }
    if (!descriptor->topologies.isEmpty()) {
        m_topologiesFolder = addVirtualFolder(tr("Topologies"), m_currentArchive, 1);
        addTopologies(descriptor->topologies);
    }
}

ArchiveVirtualFolderItem* ArchiveTreeModel::addVirtualFolder(const QString& name, TreeModelItem* parent, int format)
{
    auto* item = new ArchiveVirtualFolderItem(name, this);
    item->setFormat(format);
    appendItem(parent ? parent : itemFromIndex(QModelIndex()), item);
    return item;
}

void ArchiveTreeModel::addFolders(const Vsr::ArchiveFolderRecordList& records)
{
    // Folder 5 with parent 9, listed ahead of 9, finds no parent, waits here and is placed by the
    // retry below.
    QList<ArchiveFolderDescriptorItem*> pending;
    for (const Vsr::ArchiveFolderRecord& record : records) {
        const auto key = qMakePair(m_currentArchive, qint64(record.id));
        // The first record of an id wins; later duplicates are ignored.
        if (m_folders.contains(key))
            continue;
        // A folder naming itself as parent (id 7, parent 7) gets parent 0, the Entities group.
        // That attaches at once, so the retry can use the raw parent id.
        const qint64 parentId = record.parentId == record.id ? 0 : record.parentId;
        auto* item = new ArchiveFolderDescriptorItem(record, this);
        m_folders.insert(key, item);
        if (!appendToFolder(parentId, item))
            pending.append(item);
    }
    // Folders listed before their parent: attach whatever can be, until a
    // whole pass attaches nothing.
    for (int i = 0; i < pending.size();) {
        ArchiveFolderDescriptorItem* item = pending.at(i);
        if (appendToFolder(item->record().parentId, item)) {
            pending.removeAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    // Folders whose parent is not in the archive stay out of the tree, and
    // so do the entities placed in them; they go at the next reset.
    m_detached += pending;
}

void ArchiveTreeModel::addEntities(const Vsr::ArchiveEntryRecordList& records)
{
    for (const Vsr::ArchiveEntryRecord& record : records) {
        TreeModelItem* folder = findFolder(record.parentId);
        // An entity whose folder id is unknown goes directly under Entities. If the folder is
        // known but detached, the entity goes into it and stays out of the tree too.
        addEntity(folder ? folder : m_entitiesFolder, record);
    }
}

void ArchiveTreeModel::addEntity(TreeModelItem* folder, const Vsr::ArchiveEntryRecord& record)
{
    if (!folder)
        return;
    appendItem(folder, new ArchiveEntityDescriptorItem(record, this));
}

void ArchiveTreeModel::addTopologies(const Vsr::ArchiveTopologyRecordList& records)
{
    for (const Vsr::ArchiveTopologyRecord& record : records)
        appendItem(m_topologiesFolder, new ArchiveTopologyDescriptorItem(record, this));
}

TreeModelItem* ArchiveTreeModel::findFolder(qint64 id) const
{
    if (id == 0)
        return m_entitiesFolder;
    return m_folders.value(qMakePair(m_currentArchive, id), nullptr);
}

// Returns false if the parent has no item or lies below the item itself. With A and B each naming
// the other as parent, B goes under A and A is then refused.
bool ArchiveTreeModel::appendToFolder(qint64 id, TreeModelItem* item)
{
    TreeModelItem* folder = findFolder(id);
    // A folder is never put inside itself or its own subtree.
    for (TreeModelItem* up = folder; up; up = up->parentItem()) {
        if (up == item)
            return false;
    }
    if (!folder)
        return false;
    appendItem(folder, item);
    return true;
}

} // namespace Cpn
