// The item's names, description and tags, and for entries the catalog that
// holds a new entry. First page of every item, folders included.
#ifndef CPN_GENERALPAGE_H
#define CPN_GENERALPAGE_H

#include "Page.h"

namespace Cpn
{

class GeneralPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/settings--32.svgh")

public:
    Q_INVOKABLE GeneralPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                            bool isDefined, bool creating, QWidget* parent = nullptr);
    ~GeneralPage() override;
};

} // namespace Cpn

#endif // CPN_GENERALPAGE_H
