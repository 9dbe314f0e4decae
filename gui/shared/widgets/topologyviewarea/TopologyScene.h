// The scene of one topology. Beyond the entity and wire items that the view
// area puts in it, it owns the line shown while the user draws a wire (it
// becomes a wire request through the view when released, and Escape drops
// it) and the marks of clone jobs: a busy graphic with the entry's name
// where an entity cloned from a template will appear.
#ifndef CPN_TOPOLOGYSCENE_H
#define CPN_TOPOLOGYSCENE_H

#include <QGraphicsScene>
#include <QHash>
#include <QPair>
#include <QPoint>
#include <QPointF>

class QGraphicsLineItem;
class QGraphicsTextItem;

namespace VsrClient
{
class Job;
}

namespace Cpn
{

class LibrSvgItem;
class TopologyView;

class TopologyScene : public QGraphicsScene
{
    Q_OBJECT

public:
    // Shorter lines are blurred and, unless both ends lie on entities, make
    // no wire.
    static const int MinimumWireLength = 50;

    TopologyScene(qreal x, qreal y, qreal width, qreal height, TopologyView* view);
    ~TopologyScene() override;

    TopologyView* topologyView() const;

    void startWireLine(const QPointF& p);
    void updateWireLine(const QPointF& p);
    // Null when no wire is being drawn.
    QGraphicsLineItem* wireLine() const;
    // Requests the wire when the line makes one, then drops the line.
    void endWireLine();
    void cancelWireLine();

    // Follows the clone job and shows its mark at the position once the job
    // is loaded.
    void displayCloneGraphic(qlonglong entryId, int jobId, const QPoint& position);
    void cloneJobLoaded(VsrClient::Job* job);
    // The busy graphic and label of a followed job; null when none.
    LibrSvgItem* cloneJobIcon(int jobId) const;
    QGraphicsTextItem* cloneJobLabel(int jobId) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void _cloneJobProgressChangedSlot(int jobId, double progress);
    void _cloneJobCancelledSlot(int jobId);

private:
    QGraphicsLineItem* m_wireLine = nullptr;
    TopologyView* m_view = nullptr;
    QHash<int, LibrSvgItem*> m_busyIcons;
    QHash<int, QGraphicsTextItem*> m_jobLabels;
    QHash<int, QPair<QPoint, qlonglong>> m_pendingClones;
    QHash<int, VsrClient::Job*> m_jobs;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYSCENE_H
