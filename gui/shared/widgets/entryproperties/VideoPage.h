// The video card model of a domain.
#ifndef CPN_VIDEOPAGE_H
#define CPN_VIDEOPAGE_H

#include "Page.h"

namespace Cpn
{

class VideoPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/display--32.svgh")

public:
    Q_INVOKABLE VideoPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                 bool isDefined, bool creating, QWidget* parent = nullptr);
    ~VideoPage() override;
};

} // namespace Cpn

#endif // CPN_VIDEOPAGE_H
