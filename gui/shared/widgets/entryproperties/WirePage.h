// The link properties of both directions of a wire and the names of its
// two ends.
#ifndef CPN_WIREPAGE_H
#define CPN_WIREPAGE_H

#include "Page.h"

namespace Cpn
{

class WirePage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE WirePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~WirePage() override;
};

} // namespace Cpn

#endif // CPN_WIREPAGE_H
