// One CD/DVD drive of a domain and its ISO image.
#ifndef CPN_DOMAINISOSUBPAGE_H
#define CPN_DOMAINISOSUBPAGE_H

#include "SubPage.h"

#include <common/entries.h>

namespace Cpn
{

class DomainIsoSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::Disk;

    Q_INVOKABLE DomainIsoSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DomainIsoSubPage() override;

    value_type value() const;
    QString tabTitle(int index) const override;

    static QString placeholderTitle();
    static QString placeholderText();

private:
    value_type m_value;
};

} // namespace Cpn

#endif // CPN_DOMAINISOSUBPAGE_H
