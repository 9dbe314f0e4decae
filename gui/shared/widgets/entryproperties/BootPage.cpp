#include "BootPage.h"

namespace Cpn
{

BootPage::BootPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

BootPage::~BootPage() = default;

} // namespace Cpn
