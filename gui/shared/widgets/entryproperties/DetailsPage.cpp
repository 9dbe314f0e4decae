#include "DetailsPage.h"

namespace Cpn
{

DetailsPage::DetailsPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

DetailsPage::~DetailsPage() = default;

} // namespace Cpn
