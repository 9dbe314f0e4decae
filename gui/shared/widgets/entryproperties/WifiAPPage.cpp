#include "WifiAPPage.h"

namespace Cpn
{

WifiAPPage::WifiAPPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

WifiAPPage::~WifiAPPage() = default;

} // namespace Cpn
