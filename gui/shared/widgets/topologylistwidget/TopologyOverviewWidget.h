// The side bar of the current topology's overview: it shows the zoom preview
// that the topology's editor area owns, borrowed while the topology is
// current and given back when another one becomes current.
#ifndef CPN_TOPOLOGYOVERVIEWWIDGET_H
#define CPN_TOPOLOGYOVERVIEWWIDGET_H

#include <SideBarSimpleWidget.h>

#include <QPointer>
#include <QString>

namespace Cpn
{

class TopologyWidget;
class ZoomPreviewView;

class TopologyOverviewWidget : public SideBarSimpleWidget
{
    Q_OBJECT

public:
    // The main window's workspace must exist.
    Q_INVOKABLE explicit TopologyOverviewWidget(QWidget* parent = nullptr);
    ~TopologyOverviewWidget() override;

    static QString title();
    // The preview shown, null when none is.
    ZoomPreviewView* shownPreview() const;

public Q_SLOTS:
    void _topologyOverviewChangedSlot();

private:
    TopologyWidget* _workspace;
    ZoomPreviewView* _preview = nullptr;
    QPointer<QWidget> _previewParent;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYOVERVIEWWIDGET_H
