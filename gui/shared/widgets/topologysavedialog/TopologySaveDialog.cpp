#include "TopologySaveDialog.h"

namespace Cpn
{

TopologySaveDialog::TopologySaveDialog(VsrClient::TopologyEntry* entry, QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
    , _entry(entry)
{
}

TopologySaveDialog::~TopologySaveDialog() = default;

void TopologySaveDialog::on_buttonBox_accepted() { accept(); }
int TopologySaveDialog::applyName() { return 0; }
int TopologySaveDialog::applyPath() { return 0; }
void TopologySaveDialog::fillPaths(const QString&) {}

} // namespace Cpn
