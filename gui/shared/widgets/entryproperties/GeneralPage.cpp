#include "GeneralPage.h"

namespace Cpn
{

GeneralPage::GeneralPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

GeneralPage::~GeneralPage() = default;

} // namespace Cpn
