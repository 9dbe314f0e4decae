// Memory, virtual CPUs, machine type and CPU features of a domain.
#ifndef CPN_MOTHERBOARDPAGE_H
#define CPN_MOTHERBOARDPAGE_H

#include "Page.h"

namespace Cpn
{

class MotherBoardPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/motherboard--32.svgh")

public:
    Q_INVOKABLE MotherBoardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent);
    ~MotherBoardPage() override;
};

} // namespace Cpn

#endif // CPN_MOTHERBOARDPAGE_H
