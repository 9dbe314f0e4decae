// The node name and plug index of a hybrid network card.
#ifndef CPN_HYBRIDNETCARDPAGE_H
#define CPN_HYBRIDNETCARDPAGE_H

#include "Page.h"

namespace Cpn
{

class HybridNetcardPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE HybridNetcardPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                                  bool isDefined, bool creating, QWidget* parent = nullptr);
    ~HybridNetcardPage() override;
};

} // namespace Cpn

#endif // CPN_HYBRIDNETCARDPAGE_H
