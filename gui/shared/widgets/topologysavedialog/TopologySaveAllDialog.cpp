#include "TopologySaveAllDialog.h"

namespace Cpn
{

TopologySaveAllDialog::TopologySaveAllDialog(const QHash<QString, TopologyViewArea*>& areas, QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
    , _areas(areas)
{
}

TopologySaveAllDialog::~TopologySaveAllDialog() = default;

QStringList TopologySaveAllDialog::selectedTopologies() const { return _selected; }
void TopologySaveAllDialog::on_buttonBox_accepted() { accept(); }
void TopologySaveAllDialog::on_pbSelectAll_clicked() {}
void TopologySaveAllDialog::on_pbDeselectAll_clicked() {}

} // namespace Cpn
