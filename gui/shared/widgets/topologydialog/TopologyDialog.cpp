#include "TopologyDialog.h"

namespace Cpn
{

TopologyDialog::TopologyDialog(TopologyAdministrator* administrator, TopologyCatalogModel* catalogModel,
                               QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
    , _administrator(administrator)
    , _catalogModel(catalogModel)
{
}

TopologyDialog::~TopologyDialog() = default;

QList<VsrClient::TopologyEntry*> TopologyDialog::selectedTopologyEntries() const { return _chosen; }
void TopologyDialog::on_action_Delete_triggered() {}
void TopologyDialog::on_action_Properties_triggered() {}
void TopologyDialog::on_action_Unload_triggered() {}
void TopologyDialog::on_action_Fix_triggered() {}
void TopologyDialog::on_action_Clone_triggered() {}
void TopologyDialog::on_catalogFilterEdit_textChanged(QString) {}
void TopologyDialog::on_loadButton_clicked() {}
void TopologyDialog::on_newTopoButton_clicked() { emit createTopologyRequested(); }
void TopologyDialog::on_listView_doubleClicked(QModelIndex) {}
void TopologyDialog::_listViewSelectionChangedSlot(QItemSelection, QItemSelection) {}
void TopologyDialog::_sourceDataChanged(QModelIndex, QModelIndex) {}
void TopologyDialog::_updateACLFailedSlot(QString) {}
void TopologyDialog::on_actionExport_triggered() {}
void TopologyDialog::on_actionRights_triggered() {}
TopologyItem* TopologyDialog::itemAt(const QModelIndex&) const { return nullptr; }
TopologyItem* TopologyDialog::currentItem() const { return nullptr; }
QList<TopologyItem*> TopologyDialog::selectedItems() const { return {}; }
void TopologyDialog::updateActions(TopologyItem*) {}
void TopologyDialog::updateActionsForSelection(const QList<TopologyItem*>&) {}

} // namespace Cpn
