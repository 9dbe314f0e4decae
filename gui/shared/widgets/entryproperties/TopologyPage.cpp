#include "TopologyPage.h"

namespace Cpn
{

TopologyPage::TopologyPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

TopologyPage::~TopologyPage() = default;

} // namespace Cpn
