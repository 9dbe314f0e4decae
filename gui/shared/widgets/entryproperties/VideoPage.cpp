#include "VideoPage.h"

namespace Cpn
{

VideoPage::VideoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined,
                 bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
}

VideoPage::~VideoPage() = default;

} // namespace Cpn
