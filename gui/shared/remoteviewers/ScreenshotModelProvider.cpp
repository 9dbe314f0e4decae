/*
 * Holds one picture, replaced by each setImage() call, and serves it whatever id is requested.
 */
#include "ScreenshotModelProvider.h"

#include <QPainter>
#include <QPixmap>

namespace RemoteAccess
{

ScreenshotModelProvider::ScreenshotModelProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

ScreenshotModelProvider::~ScreenshotModelProvider() = default;

void ScreenshotModelProvider::setImage(const QImage& image)
{
    m_image = image;
}

QImage ScreenshotModelProvider::image() const
{
    return m_image;
}

QImage ScreenshotModelProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    if (!m_image.isNull())
        return m_image;
    if (size)
        *size = QSize(32, 32);
    // Each side falls back to 32 on its own: a request for 100 x 0 gives a 100 x 32 placeholder.
    QPixmap pixmap(requestedSize.width() > 0 ? requestedSize.width() : 32,
                   requestedSize.height() > 0 ? requestedSize.height() : 32);
    pixmap.fill(Qt::red);
    QPainter painter(&pixmap);
    // For the id "row7/2/x" the text is "row7"; y = 10 is its baseline.
    painter.drawText(QPoint(0, 10), id.section(QLatin1Char('/'), 0, 0));
    painter.end();
    return pixmap.toImage();
}

} // namespace RemoteAccess
