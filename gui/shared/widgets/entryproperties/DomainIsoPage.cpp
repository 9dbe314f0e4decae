#include "DomainIsoPage.h"

namespace Cpn
{

DomainIsoPage::DomainIsoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

DomainIsoPage::~DomainIsoPage() = default;

} // namespace Cpn
