#ifndef CPN_STATUSBARGRAPHICS_H
#define CPN_STATUSBARGRAPHICS_H

// The row of status icons above an entity's name: immutable machine,
// running capture, console in use, redirected USB device, left to right,
// each centred in a cell 12 wider than itself, with separators between them.
// An icon is made the first time it is shown and only hidden afterwards.

#include <QAbstractGraphicsShapeItem>
#include <QObject>
#include <QVector>

namespace Cpn {

class LibrSvgItem;

class StatusBarGraphics : public QObject, public QAbstractGraphicsShapeItem
{
public:
    explicit StatusBarGraphics(QGraphicsItem *parent);

    // Each shows or hides one icon; the owner lays the row out afterwards.
    void setImmutableVisible(bool visible);
    void setCaptureVisible(bool visible);
    void setRemoteDisplayVisible(bool visible);
    void setUsbVisible(bool visible);

    // Recomputes the width and the icons' positions.
    void updateLayout();

    qreal width() const;
    int visibleIconCount() const;
    // The icons shown after the last layout, in row order.
    QVector<QGraphicsItem *> visibleIcons() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void setIconVisible(LibrSvgItem *&icon, const QString &path, bool visible);

    QVector<QGraphicsItem *> m_visibleIcons;
    qreal m_width = 0;
    LibrSvgItem *m_captureIcon = nullptr;
    LibrSvgItem *m_immutableIcon = nullptr;
    LibrSvgItem *m_remoteDisplayIcon = nullptr;
    LibrSvgItem *m_usbIcon = nullptr;
};

} // namespace Cpn

#endif // CPN_STATUSBARGRAPHICS_H
