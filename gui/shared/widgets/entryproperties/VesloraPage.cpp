#include "VesloraPage.h"

namespace Cpn
{

VesloraPage::VesloraPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

VesloraPage::~VesloraPage() = default;

} // namespace Cpn
