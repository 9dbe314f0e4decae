#include "WirePage.h"

namespace Cpn
{

WirePage::WirePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

WirePage::~WirePage() = default;

} // namespace Cpn
