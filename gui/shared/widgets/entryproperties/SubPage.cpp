/*
 * Passes its constructor arguments on to Page and adds no state of its own.
 */
#include "SubPage.h"

namespace Cpn
{

SubPage::SubPage(VsrClient::CatalogItem* item, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(item, std::move(properties), flags, isDefined, creating, parent)
{
}

SubPage::~SubPage() = default;

} // namespace Cpn
