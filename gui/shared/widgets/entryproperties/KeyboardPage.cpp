#include "KeyboardPage.h"

namespace Cpn
{

KeyboardPage::KeyboardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

KeyboardPage::~KeyboardPage() = default;

} // namespace Cpn
