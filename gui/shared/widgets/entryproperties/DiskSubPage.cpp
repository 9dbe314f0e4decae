#include "DiskSubPage.h"

namespace Cpn
{

DiskSubPage::DiskSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
}

DiskSubPage::~DiskSubPage() = default;

DiskSubPage::value_type DiskSubPage::value() const
{
    return m_value;
}

QString DiskSubPage::tabTitle(int index) const
{
    return QString::number(index + 1);
}

QString DiskSubPage::placeholderTitle()
{
    return tr("Empty disk");
}

QString DiskSubPage::placeholderText()
{
    return tr("There are no disks");
}

} // namespace Cpn
