#include "TopologyScene.h"

#include "TopologyView.h"

namespace Cpn
{

TopologyScene::TopologyScene(qreal x, qreal y, qreal width, qreal height, TopologyView* view)
    : QGraphicsScene(x, y, width, height, view)
    , m_view(view)
{
}

TopologyScene::~TopologyScene() = default;

TopologyView* TopologyScene::topologyView() const { return m_view; }
void TopologyScene::startWireLine(const QPointF& p) { Q_UNUSED(p); }
void TopologyScene::updateWireLine(const QPointF& p) { Q_UNUSED(p); }
QGraphicsLineItem* TopologyScene::wireLine() const { return m_wireLine; }
void TopologyScene::endWireLine() {}
void TopologyScene::cancelWireLine() {}
void TopologyScene::displayCloneGraphic(qlonglong entryId, int jobId, const QPoint& position) { Q_UNUSED(entryId); Q_UNUSED(jobId); Q_UNUSED(position); }
void TopologyScene::cloneJobLoaded(VsrClient::Job* job) { Q_UNUSED(job); }
LibrSvgItem* TopologyScene::cloneJobIcon(int jobId) const { return m_busyIcons.value(jobId, nullptr); }
QGraphicsTextItem* TopologyScene::cloneJobLabel(int jobId) const { return m_jobLabels.value(jobId, nullptr); }
bool TopologyScene::eventFilter(QObject* watched, QEvent* event) { return QGraphicsScene::eventFilter(watched, event); }
void TopologyScene::_cloneJobProgressChangedSlot(int jobId, double progress) { Q_UNUSED(jobId); Q_UNUSED(progress); }
void TopologyScene::_cloneJobCancelledSlot(int jobId) { Q_UNUSED(jobId); }

} // namespace Cpn
