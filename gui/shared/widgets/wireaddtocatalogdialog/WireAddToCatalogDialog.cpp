#include "WireAddToCatalogDialog.h"

namespace Cpn
{

WireAddToCatalogDialog::WireAddToCatalogDialog(VsrClient::EntityEntry* entry, QWidget* parent)
    : QDialog(parent)
    , ui(nullptr)
    , _entry(entry)
{
}

WireAddToCatalogDialog::~WireAddToCatalogDialog() = default;

void WireAddToCatalogDialog::on_buttonBox_accepted() { accept(); }

} // namespace Cpn
