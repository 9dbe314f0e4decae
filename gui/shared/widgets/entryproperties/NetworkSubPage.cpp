#include "NetworkSubPage.h"

namespace Cpn
{

NetworkSubPage::NetworkSubPage(Vsr::MachineNetcard value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
}

NetworkSubPage::~NetworkSubPage() = default;

NetworkSubPage::value_type NetworkSubPage::value() const
{
    return m_value;
}

QString NetworkSubPage::tabTitle(int index) const
{
    return QString::number(index + 1);
}

QString NetworkSubPage::placeholderTitle()
{
    return tr("Empty netcard");
}

QString NetworkSubPage::placeholderText()
{
    return tr("There are no netcards");
}

} // namespace Cpn
