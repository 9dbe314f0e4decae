#include "SwitchPage.h"

namespace Cpn
{

SwitchPage::SwitchPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

SwitchPage::~SwitchPage() = default;

} // namespace Cpn
