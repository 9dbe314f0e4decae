#include "MotherBoardPage.h"

namespace Cpn
{

MotherBoardPage::MotherBoardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

MotherBoardPage::~MotherBoardPage() = default;

} // namespace Cpn
