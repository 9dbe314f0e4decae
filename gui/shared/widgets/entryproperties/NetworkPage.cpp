#include "NetworkPage.h"

namespace Cpn
{

NetworkPage::NetworkPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

NetworkPage::~NetworkPage() = default;

} // namespace Cpn
