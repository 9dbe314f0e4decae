// Read-only facts about an entry (name, type, UUID, path, dates) and its
// Template flag. Last page of every entry.
#ifndef CPN_DETAILSPAGE_H
#define CPN_DETAILSPAGE_H

#include "Page.h"

namespace Cpn
{

class DetailsPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/cogs--32.svgh")

public:
    Q_INVOKABLE DetailsPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                            bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DetailsPage() override;
};

} // namespace Cpn

#endif // CPN_DETAILSPAGE_H
