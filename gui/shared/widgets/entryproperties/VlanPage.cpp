#include "VlanPage.h"

namespace Cpn
{

VlanPage::VlanPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

VlanPage::~VlanPage() = default;

} // namespace Cpn
