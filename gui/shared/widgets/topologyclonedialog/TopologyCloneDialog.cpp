#include "TopologyCloneDialog.h"

namespace Cpn
{

TopologyCloneDialog::TopologyCloneDialog(VsrClient::TopologyEntry*, QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
{
}

TopologyCloneDialog::~TopologyCloneDialog() = default;

int TopologyCloneDialog::cloneType() const { return 0; }
int TopologyCloneDialog::cloneJobFlags() const { return 0; }
QMultiMap<qlonglong, Vsr::TopologyEntryPtr> TopologyCloneDialog::clones() const { return {}; }
void TopologyCloneDialog::updateCloneNames(bool, const QString&) {}

} // namespace Cpn
