#include "UsbPage.h"

namespace Cpn
{

UsbPage::UsbPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

UsbPage::~UsbPage() = default;

} // namespace Cpn
