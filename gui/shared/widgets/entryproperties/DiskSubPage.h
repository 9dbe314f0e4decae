// One disk of a domain: its image, bus and sizes.
#ifndef CPN_DISKSUBPAGE_H
#define CPN_DISKSUBPAGE_H

#include "SubPage.h"

#include <common/entries.h>

namespace Cpn
{

class DiskSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::Disk;

    Q_INVOKABLE DiskSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DiskSubPage() override;

    value_type value() const;
    QString tabTitle(int index) const override;

    static QString placeholderTitle();
    static QString placeholderText();

private:
    value_type m_value;
};

} // namespace Cpn

#endif // CPN_DISKSUBPAGE_H
