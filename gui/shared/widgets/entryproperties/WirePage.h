// The link properties of both directions of a wire (delay, loss,
// duplication, bandwidth, MTU) and the names of its two ends. L is the
// wire's from end, R its to end. The values stay editable while the wire is
// defined, so that a running link can be changed.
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

private:
    void addDirectionRow(const QString& label, IntGetter leftToRight, IntSetter setLeftToRight, IntGetter rightToLeft,
                         IntSetter setRightToLeft, const QString& unit, int maximum);
};

} // namespace Cpn

#endif // CPN_WIREPAGE_H
