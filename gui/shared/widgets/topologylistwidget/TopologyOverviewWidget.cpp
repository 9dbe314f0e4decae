/*
 * Moves a widget of the workspace's current area into this panel's layout and remembers its former
 * parent so that it can be handed back. Each topology activation first returns the borrowed
 * preview, then takes the new area's one if there is one. The destructor returns it too, since a
 * preview still parented here would be deleted with the panel.
 */
#include "TopologyOverviewWidget.h"

#include <CpnMainWindow.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>
#include <ZoomPreviewView.h>

#include <QLayout>

namespace Cpn
{

TopologyOverviewWidget::TopologyOverviewWidget(QWidget* parent)
    : SideBarSimpleWidget(Qt::Vertical, parent)
    , _workspace(CpnMainWindow::mainWindow() ? CpnMainWindow::mainWindow()->topologyWidget() : nullptr)
{
    // Without a workspace nothing is connected and the panel stays empty.
    if (_workspace)
        connect(_workspace, &TopologyWidget::topologyActivated, this,
                &TopologyOverviewWidget::_topologyOverviewChangedSlot, Qt::DirectConnection);
}

TopologyOverviewWidget::~TopologyOverviewWidget()
{
    // The preview goes back to its area, which outlives this panel or not.
    if (_preview) {
        disconnect(_preview, &QObject::destroyed, this, nullptr);
        layout()->removeWidget(_preview);
        _preview->hide();
        _preview->setParent(_previewParent);
    }
}

QString TopologyOverviewWidget::title()
{
    return tr("Topology overview");
}

ZoomPreviewView* TopologyOverviewWidget::shownPreview() const
{
    return _preview;
}

void TopologyOverviewWidget::_topologyOverviewChangedSlot()
{
    if (_preview) {
        // The handler clears whatever preview is current, so left connected it would drop the
        // successor when this one is deleted later.
        disconnect(_preview, &QObject::destroyed, this, nullptr);
        layout()->removeWidget(_preview);
        _preview->hide();
        _preview->setParent(_previewParent);
        _preview = nullptr;
        _previewParent = nullptr;
    }
    if (!_workspace || !_workspace->currentTopologyContentModel())
        return;
    TopologyViewArea* area = _workspace->currentTopologyArea();
    ZoomPreviewView* preview = area ? area->zoomPreviewView() : nullptr;
    if (!preview)
        return;
    _preview = preview;
    _previewParent = preview->parentWidget();
    // The preview can be deleted while it is borrowed; clearing both pointers at once keeps the
    // next switch from touching a dead widget.
    connect(preview, &QObject::destroyed, this, [this] {
        layout()->removeWidget(_preview);
        _preview = nullptr;
        _previewParent = nullptr;
    }, Qt::DirectConnection);
    layout()->addWidget(preview);
    // The area keeps its preview hidden while it is its own.
    preview->show();
}

} // namespace Cpn
