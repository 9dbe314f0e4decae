/*
 * Keeps up to four status icons in one row and reports the row's size to the scene. The setters
 * share setIconVisible, which only creates, shows or hides an icon; updateLayout then gathers the
 * visible ones into m_visibleIcons and sets m_width. Since width, boundingRect and paint read
 * those two members, updateLayout has to run after a visibility change, or they still describe the
 * former row.
 */
#include "StatusBarGraphics.h"

#include "LibrSvgItem.h"
#include "ResourcePaths.h"

#include <QPainter>

namespace Cpn {

namespace {

// Room around each icon, on each side, and around the row.
const qreal IconMargin = 6;
const qreal MinimumWidth = 50;
const qreal StatusRowHeight = 16;

} // namespace

StatusBarGraphics::StatusBarGraphics(QGraphicsItem *parent)
    : QAbstractGraphicsShapeItem(parent)
{
}

void StatusBarGraphics::setImmutableVisible(bool visible)
{
    setIconVisible(m_immutableIcon, GRAPHIC_IMMUTABLE, visible);
}

void StatusBarGraphics::setCaptureVisible(bool visible)
{
    setIconVisible(m_captureIcon, GRAPHIC_CAPTURE, visible);
}

void StatusBarGraphics::setRemoteDisplayVisible(bool visible)
{
    setIconVisible(m_remoteDisplayIcon, GRAPHIC_REMOTE_VIEWER_ACTIVE, visible);
}

void StatusBarGraphics::setUsbVisible(bool visible)
{
    setIconVisible(m_usbIcon, GRAPHIC_USB_ACTIVE, visible);
}

void StatusBarGraphics::setIconVisible(LibrSvgItem *&icon, const QString &path, bool visible)
{
    // Hiding an icon that was never shown creates nothing. The pointer comes by reference so that
    // a new icon lands in the caller's member.
    if (!icon) {
        if (!visible)
            return;
        icon = new LibrSvgItem(path, this);
    }
    icon->setVisible(visible);
}

void StatusBarGraphics::updateLayout()
{
    // Must come before m_width and m_visibleIcons change, since boundingRect is computed from
    // both.
    prepareGeometryChange();
    m_width = 0;
    m_visibleIcons.clear();
    for (LibrSvgItem *icon : {m_immutableIcon, m_captureIcon, m_remoteDisplayIcon, m_usbIcon}) {
        // Visibility is judged relative to this row, so icons count even while the row itself is
        // hidden.
        if (icon && icon->isVisibleTo(this)) {
            m_width += icon->boundingRect().width() + 2 * IconMargin;
            m_visibleIcons.append(icon);
        }
    }
    // Two icons 16 wide give 2 * 28 + 12 = 68 and sit at x 12 and 40; a single one gives 40,
    // raised to 50.
    m_width = qMax(MinimumWidth, m_width + 2 * IconMargin);

    const int count = m_visibleIcons.size();
    for (int i = 0; i < count; ++i) {
        QGraphicsItem *icon = m_visibleIcons.at(i);
        const qreal cell = icon->boundingRect().width() + 2 * IconMargin;
        icon->setPos(m_width / 2 - count * cell / 2 + i * cell + IconMargin, 0);
    }
}

qreal StatusBarGraphics::width() const
{
    return m_width;
}

int StatusBarGraphics::visibleIconCount() const
{
    return m_visibleIcons.size();
}

QVector<QGraphicsItem *> StatusBarGraphics::visibleIcons() const
{
    return m_visibleIcons;
}

QRectF StatusBarGraphics::boundingRect() const
{
    return QRectF(0, 0, m_width, m_visibleIcons.isEmpty() ? 0 : StatusRowHeight);
}

void StatusBarGraphics::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(QPen(QColor(150, 150, 150, 200), 1, Qt::SolidLine));
    for (int i = 1; i < m_visibleIcons.size(); ++i) {
        const qreal x = m_visibleIcons.at(i)->x() - IconMargin;
        painter->drawLine(QPointF(x, 4), QPointF(x, 12));
    }
    painter->restore();
}

} // namespace Cpn
