#include "TimePage.h"

namespace Cpn
{

TimePage::TimePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

TimePage::~TimePage() = default;

} // namespace Cpn
