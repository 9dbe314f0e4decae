// How the guest's hardware clock of a domain is set when it starts: UTC,
// local time, a signed offset from UTC, or a fixed date. The mode buttons
// only rebuild the rows of the chosen mode from the page's working copy of
// the clock; the clock is written when the page is validated.
#ifndef CPN_TIMEPAGE_H
#define CPN_TIMEPAGE_H

#include "Page.h"

#include <common/entries.h>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace Cpn
{

class TimePage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/clock--32.svgh")
    Q_CLASSINFO("domainTypeBlacklist", "lxc,vmware")

public:
    Q_INVOKABLE TimePage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent);
    ~TimePage() override;

public Q_SLOTS:
    // Rebuilds the rows of the given clock mode (0 UTC, 1 local time,
    // 2 offset, 3 manual).
    void changeSubPage(int newType);

private:
    QVBoxLayout* m_subPageLayout = nullptr;
    QLabel* m_explanationLabel = nullptr;
    Vsr::ClockSetting m_clock;
    QButtonGroup* m_modeGroup = nullptr;
};

} // namespace Cpn

#endif // CPN_TIMEPAGE_H
