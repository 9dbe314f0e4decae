#include "DomainIsoSubPage.h"

namespace Cpn
{

DomainIsoSubPage::DomainIsoSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
}

DomainIsoSubPage::~DomainIsoSubPage() = default;

DomainIsoSubPage::value_type DomainIsoSubPage::value() const
{
    return m_value;
}

QString DomainIsoSubPage::tabTitle(int index) const
{
    return QString::number(index + 1);
}

QString DomainIsoSubPage::placeholderTitle()
{
    return tr("Empty CD");
}

QString DomainIsoSubPage::placeholderText()
{
    return tr("There are no CD ROMs");
}

} // namespace Cpn
