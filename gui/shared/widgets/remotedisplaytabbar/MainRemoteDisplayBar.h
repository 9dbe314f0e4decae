// The console tab bar of one open topology (or the bar that says no topology
// is open). Its leading tabs carry no console ("Topology", then "Mosaic"
// when the mosaic is on); tab i shows page i of the topology's container.
// A console shown in a separate window keeps a placeholder tab here: a click
// brings the window forward instead of selecting the tab.
#ifndef CPN_MAINREMOTEDISPLAYBAR_H
#define CPN_MAINREMOTEDISPLAYBAR_H

#include "RemoteDisplayBar.h"

namespace Cpn
{

class MainRemoteDisplayBar : public RemoteDisplayBar
{
    Q_OBJECT

public:
    MainRemoteDisplayBar(bool mosaicEnabled, QWidget* parent);
    ~MainRemoteDisplayBar() override;

    int fixedTabCount() const;
    // A placeholder tab becomes a normal, current tab again and its console
    // goes back to its page.
    void reattachEntity(qlonglong entityId);

    void focusEntityTab(qlonglong entityId) override;
    void updateTabName(qlonglong entityId) override;
    void tabMovedAway(int index) override;
    bool isDisplayTab(int index) const override;
    bool canDetach(int index) const override;

Q_SIGNALS:
    // Every window bar of this bar drops its tab of the entity.
    void closeChildrenTabsRequested(qlonglong entityId);
    // The console of a placeholder was renamed.
    void nameChanged(qlonglong entityId);

public Q_SLOTS:
    void fullScreenByIdSlot(qlonglong entityId);
    void _actionFullscreenTabSlot() override;
    void _actionReattachTabSlot() override;

protected:
    void closeTabStep(int index) override;

private:
    int m_fixedTabCount;
};

} // namespace Cpn

#endif // CPN_MAINREMOTEDISPLAYBAR_H
