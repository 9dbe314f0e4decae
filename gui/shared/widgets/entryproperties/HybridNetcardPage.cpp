#include "HybridNetcardPage.h"

namespace Cpn
{

HybridNetcardPage::HybridNetcardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

HybridNetcardPage::~HybridNetcardPage() = default;

} // namespace Cpn
