// The snapshots of one virtual machine of an open topology: a tree in which
// every snapshot sits under the one it was taken from, the current one in
// bold, and the actions to create a snapshot, revert the machine to another
// one and delete one that has no children. Requests only say whether the
// platform took them; the tree follows the machine's pushes
// (currentSnapshotChanged, snapshotDeleted), whoever made the change.
#ifndef CPN_SNAPSHOTMANAGER_H
#define CPN_SNAPSHOTMANAGER_H

#include <libvsrclient/entity/DomainEntity.h>

#include <QDialog>
#include <QHash>
#include <QModelIndex>
#include <QPointer>

namespace Ui
{
class SnapshotManager;
}

namespace Cpn
{

class SnapshotTreeModel;
class SnapshotTreeModelItem;

class SnapshotManager : public QDialog
{
    Q_OBJECT

public:
    SnapshotManager(VsrClient::DomainEntity* entity, QWidget* parent = nullptr);
    ~SnapshotManager() override;

    // The snapshot requests of a machine. callback (a callable taking (bool
    // ok, const QString& name)) runs in receiver's thread with the
    // platform's answer and the snapshot's name; not at all when receiver
    // is gone or the request fails (the failure is only logged). The tree
    // changes with the machine's pushes.
    template <typename F>
    static void createSnapshot(VsrClient::DomainEntity* domain, const Vsr::Snapshot& snapshot, QObject* receiver,
                               F callback)
    {
        if (domain && domain->domainProxy()) {
            const QString name = snapshot.name;
            domain->domainProxy()->begin_createSnapshot(snapshot, receiver,
                                                        [callback, name](bool ok) mutable { callback(ok, name); });
        }
    }
    template <typename F>
    static void revertSnapshot(VsrClient::DomainEntity* domain, const QString& name, QObject* receiver, F callback)
    {
        if (domain && domain->domainProxy())
            domain->domainProxy()->begin_revertSnapshot(name, receiver,
                                                        [callback, name](bool ok) mutable { callback(ok, name); });
    }
    template <typename F>
    static void deleteSnapshot(VsrClient::DomainEntity* domain, const QString& name, QObject* receiver, F callback)
    {
        if (domain && domain->domainProxy())
            domain->domainProxy()->begin_deleteSnapshot(name, receiver,
                                                        [callback, name](bool ok) mutable { callback(ok, name); });
    }

private Q_SLOTS:
    void on_actionCreate_snapshot_triggered();
    void on_actionRevert_to_snapshot_triggered();
    void on_actionDelete_snapshot_triggered();
    void _detailsIsVisible(bool visible);
    void _selectedSnapshotChangedSlot();
    void _currentSnapshotChangedSlot(Vsr::Snapshot snapshot);
    void _enableActions(bool enabled);
    void _resizeColumns();
    void _snapshotDeletedSlot(QString snapshotName);

private:
    void _loadSnapshots();
    void _selectIndex(const QModelIndex& index);
    void _updateActions(const QModelIndex& index);
    void _showOperationError(const QString& operation, const QString& snapshotName);
    // The snapshot item of the tree view's current index, or null.
    SnapshotTreeModelItem* _selectedItem() const;
    // Starts a revert or a delete: clears the warning and turns busy.
    void _beginRequest();

    Ui::SnapshotManager* ui;
    SnapshotTreeModel* m_model = nullptr;
    QPointer<VsrClient::DomainEntity> m_entity;
    // Every item the dialog put into the tree, by snapshot name.
    QHash<QString, SnapshotTreeModelItem*> m_items;
};

} // namespace Cpn

#endif // CPN_SNAPSHOTMANAGER_H
