// The topology catalog as tiles, searchable by name, from which the user
// chooses the topologies to open and runs the catalog operations (unload,
// delete, fix, clone, properties, rights, export) on the selected ones. The
// dialog only collects the chosen entries; its creator opens them.
#ifndef CPN_TOPOLOGYDIALOG_H
#define CPN_TOPOLOGYDIALOG_H

#include <QDialog>
#include <QItemSelection>
#include <QList>
#include <QModelIndex>
#include <QString>

namespace Ui
{
class TopologyDialog;
}

namespace VsrClient
{
class TopologyEntry;
}

namespace Cpn
{

class TopologyAdministrator;
class TopologyCatalogModel;
class TopologyExportWidget;
class TopologyItem;
class TreeSortFilterProxyModel;

class TopologyDialog : public QDialog
{
    Q_OBJECT

public:
    TopologyDialog(TopologyAdministrator* administrator, TopologyCatalogModel* catalogModel,
                   QWidget* parent = nullptr);
    ~TopologyDialog() override;

    // The entries chosen for loading, in the order chosen; meaningful once
    // the dialog was accepted.
    QList<VsrClient::TopologyEntry*> selectedTopologyEntries() const;

    // Runs the entry properties dialog on copy, an editable copy of a
    // topology entry that the caller keeps: read-only for a topology never
    // saved or not in its normal status. Each change the user validates is
    // sent at once through the administrator (to the open topology, else to
    // the catalog). The dialog is closed with message when source goes.
    static void showEntryProperties(TopologyAdministrator* administrator, VsrClient::TopologyEntry* copy,
                                    QWidget* parent, QObject* source, const QString& message);

Q_SIGNALS:
    void createTopologyRequested();

private Q_SLOTS:
    void on_action_Delete_triggered();
    void on_action_Properties_triggered();
    void on_action_Unload_triggered();
    void on_action_Fix_triggered();
    void on_action_Clone_triggered();
    void on_catalogFilterEdit_textChanged(QString currentText);
    void on_loadButton_clicked();
    void on_newTopoButton_clicked();
    void on_listView_doubleClicked(QModelIndex index);
    void _listViewSelectionChangedSlot(QItemSelection selected, QItemSelection deselected);
    void _sourceDataChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void _updateACLFailedSlot(QString errorMessage);
    void on_actionExport_triggered();
    void on_actionRights_triggered();

private:
    TopologyItem* itemAt(const QModelIndex& index) const;
    TopologyItem* currentItem() const;
    QList<TopologyItem*> selectedItems() const;
    void updateActions(TopologyItem* item);
    void updateActionsForSelection(const QList<TopologyItem*>& items);

    Ui::TopologyDialog* ui;
    TopologyAdministrator* _administrator;
    TopologyCatalogModel* _catalogModel;
    TreeSortFilterProxyModel* _proxy = nullptr;
    QList<VsrClient::TopologyEntry*> _chosen;
    TopologyExportWidget* _exportPanel = nullptr;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYDIALOG_H
