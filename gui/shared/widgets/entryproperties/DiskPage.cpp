#include "DiskPage.h"

namespace Cpn
{

DiskPage::DiskPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

DiskPage::~DiskPage() = default;

} // namespace Cpn
