/*
 * Manages two kinds of temporary graphics. A wire line passes from startWireLine() through
 * updateWireLine() to endWireLine(), which judges both ends, removes the line and then asks the
 * view for the wire; an event filter on the scene itself lets Escape cancel it. A clone job starts
 * in displayCloneGraphic(), which keeps its position and entry under the job id until the job
 * arrives in cloneJobLoaded(); that draws the icon and label, and the job's signals later remove
 * them.
 */
#include "TopologyScene.h"

#include "TopologyView.h"

#include <CapronaSession.h>
#include <EntityGraphics.h>
#include <LibrSvgItem.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Job.h>
#include <libvsrclient/JobManager.h>

#include <QDebug>
#include <QFontMetrics>
#include <QGraphicsBlurEffect>
#include <QGraphicsLineItem>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QPen>
#include <QPointer>
#include <QSettings>

namespace Cpn
{

namespace
{

// The entity item that an item at a wire line's end belongs to.
EntityGraphics* entityItemAt(const QList<QGraphicsItem*>& items)
{
    // Only the topmost item counts: an entity covered by an unrelated item is not found. An empty
    // list gives null.
    QGraphicsItem* item = items.value(0, nullptr);
    return item ? dynamic_cast<EntityGraphics*>(item->topLevelItem()) : nullptr;
}

} // namespace

TopologyScene::TopologyScene(qreal x, qreal y, qreal width, qreal height, TopologyView* view)
    : QGraphicsScene(x, y, width, height, view)
    , m_view(view)
{
}

TopologyScene::~TopologyScene()
{
    // The line, icons and labels go with the other items; the jobs stay with
    // the job manager.
    m_busyIcons.clear();
    m_jobLabels.clear();
    m_pendingClones.clear();
    m_jobs.clear();
}

TopologyView* TopologyScene::topologyView() const
{
    return m_view;
}

void TopologyScene::startWireLine(const QPointF& p)
{
    if (m_wireLine) {
        removeItem(m_wireLine);
        delete m_wireLine;
        m_wireLine = nullptr;
    }
    m_wireLine = new QGraphicsLineItem(QLineF(p, p));
    const QColor colour = m_view ? m_view->wireDefaultColor() : QColor(Qt::black);
    m_wireLine->setPen(QPen(QBrush(colour, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // endWireLine() expects this line to be the first item found at a point, hence the high z
    // value.
    m_wireLine->setZValue(1000);
    addItem(m_wireLine);
    installEventFilter(this);
}

void TopologyScene::updateWireLine(const QPointF& p)
{
    if (!m_wireLine)
        return;
    QLineF line = m_wireLine->line();
    line.setP2(p);
    m_wireLine->setLine(line);
    if (line.length() < MinimumWireLength) {
        // The effect is created once and kept while the line stays short; the item owns it, so
        // setting null below deletes it.
        if (!m_wireLine->graphicsEffect())
            m_wireLine->setGraphicsEffect(new QGraphicsBlurEffect);
    } else {
        m_wireLine->setGraphicsEffect(nullptr);
    }
}

QGraphicsLineItem* TopologyScene::wireLine() const
{
    return m_wireLine;
}

void TopologyScene::endWireLine()
{
    if (!m_wireLine)
        return;
    const QLineF line = m_wireLine->line();
    EntityGraphics* ends[2] = {nullptr, nullptr};
    const QPointF points[2] = {line.p1(), line.p2()};
    for (int i = 0; i < 2; ++i) {
        QList<QGraphicsItem*> found = items(points[i], Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
        // The line lies over both of its own ends and would otherwise hide the entity beneath.
        if (!found.isEmpty() && found.first() == m_wireLine)
            found.removeFirst();
        ends[i] = entityItemAt(found);
    }

    bool request = false;
    if (ends[0] && ends[1]) {
        if (ends[0] == ends[1])
            qCritical().noquote() << tr("Plugging one entity to itself is not possible");
        else
            request = true;
    } else {
        // With at least one free end, length and scene bounds decide: a line of 49 is refused, one
        // of 50 passes if its end lies in the scene. Between two different entities any length
        // will do.
        request = line.length() >= MinimumWireLength && sceneRect().contains(line.p2());
    }
    // The line goes before the request, which may wait for the user.
    cancelWireLine();
    // The points come from a copy of the line, so they outlive the deleted item.
    if (request && m_view)
        m_view->requestWire(line.p1(), line.p2());
}

void TopologyScene::cancelWireLine()
{
    if (m_wireLine) {
        removeItem(m_wireLine);
        delete m_wireLine;
        m_wireLine = nullptr;
    }
    removeEventFilter(this);
}

bool TopologyScene::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelWireLine();
        event->accept();
        return true;
    }
    return false;
}

void TopologyScene::displayCloneGraphic(qlonglong entryId, int jobId, const QPoint& position)
{
    if (jobId == 0) {
        qCritical().noquote() << tr("Could not load clone job with ID '%1', for entity '%2'").arg(jobId).arg(entryId);
        return;
    }
    // Stored before the job is requested, so that the entry is there even if the answer comes at
    // once.
    m_pendingClones.insert(jobId, qMakePair(position, entryId));
    CapronaSession* session = CapronaSession::instance();
    VsrClient::JobManager* jobs = session ? session->jobManager() : nullptr;
    if (!jobs)
        return;
    // The scene may be gone by the time the job arrives; the guarded pointer shows this, and the
    // job is then disposed of.
    QPointer<TopologyScene> self(this);
    jobs->getJob(jobId, [self](VsrClient::Job* job) {
        if (!job)
            return;
        if (!self) {
            job->deleteLater();
            return;
        }
        self->cloneJobLoaded(job);
    });
}

void TopologyScene::cloneJobLoaded(VsrClient::Job* job)
{
    if (!job)
        return;
    const int id = job->id();
    // An id that is not pending gives position (0, 0) and entry id 0.
    const QPair<QPoint, qlonglong> pending = m_pendingClones.take(id);
    const QPoint position = pending.first;
    const qlonglong entryId = pending.second;
    // A job that is complete, not running or already marked gets no mark, and its object is given
    // up.
    if (job->progress() == 1.0 || !job->isRunning() || m_busyIcons.contains(id)) {
        job->deleteLater();
        return;
    }

    QSettings settings;
    settings.setIniCodec("UTF-8");
    int elideMode = settings.value(QStringLiteral("Topology/ElideMode"), 0).toInt();
    // Qt's elide modes run from 0, left, to 3, none; other settings fall back to 0.
    if (elideMode < 1 || elideMode > 3)
        elideMode = 0;

    auto* icon = new LibrSvgItem(QStringLiteral(":/graphics/busy.svg"), nullptr);
    m_busyIcons.insert(id, icon);
    m_jobs.insert(id, job);
    addItem(icon);
    icon->setPos(position);

    QString name;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr;
    if (VsrClient::EntityEntry* entry = catalog ? catalog->entityEntry(entryId) : nullptr)
        name = entry->name();
    const QRectF iconRect = icon->boundingRect();
    const QString text = QFontMetrics(font()).elidedText(name, Qt::TextElideMode(elideMode), int(3 * iconRect.width()));
    auto* label = new QGraphicsTextItem(text);
    m_jobLabels.insert(id, label);
    addItem(label);
    // For an icon of 40 by 40 at (100, 100) the label goes to (80, 145): half a width to the left
    // and 5 below the icon.
    label->setPos(int(position.x() - iconRect.width() / 2), int(position.y() + iconRect.height() + 5));

    connect(job, &VsrClient::Job::progressUpdated, this, &TopologyScene::_cloneJobProgressChangedSlot);
    connect(job, &VsrClient::Job::finished, this, &TopologyScene::_cloneJobCancelledSlot);
}

LibrSvgItem* TopologyScene::cloneJobIcon(int jobId) const
{
    return m_busyIcons.value(jobId, nullptr);
}

QGraphicsTextItem* TopologyScene::cloneJobLabel(int jobId) const
{
    return m_jobLabels.value(jobId, nullptr);
}

void TopologyScene::_cloneJobProgressChangedSlot(int jobId, double progress)
{
    if (progress == 1.0)
        _cloneJobCancelledSlot(jobId);
}

void TopologyScene::_cloneJobCancelledSlot(int jobId)
{
    // Progress 1.0 and the finished signal can both lead here for one job. The second call finds
    // nothing, as take() then gives null and deleting null does nothing. The job may be the sender
    // of the signal, so it is deleted later and not at once.
    if (VsrClient::Job* job = m_jobs.take(jobId))
        job->deleteLater();
    delete m_busyIcons.take(jobId);
    delete m_jobLabels.take(jobId);
}

} // namespace Cpn
