#include "TopologyGatePage.h"

namespace Cpn
{

TopologyGatePage::TopologyGatePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

TopologyGatePage::~TopologyGatePage() = default;

} // namespace Cpn
