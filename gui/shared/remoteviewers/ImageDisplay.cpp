/*
 * Keeps a copy of the console picture by listening to its own signals: whoever emits imageChanged,
 * sizeChanged or clearImaged for the view updates m_image as well. The copy starts black at
 * 800x600, and screenshot returns it as it stands.
 */
#include "ImageDisplay.h"

#include <QPainter>

namespace RemoteAccess
{

namespace
{

QImage blackImage(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

const QSize StartSize(800, 600);

} // namespace

ImageDisplay::ImageDisplay(QObject* parent)
    : Display(parent)
    , m_image(blackImage(StartSize))
{
    connect(this, &ImageDisplay::sizeChanged, this, &ImageDisplay::_sizeChangedSlot);
    connect(this, &ImageDisplay::imageChanged, this, &ImageDisplay::_imageChangedSlot);
    connect(this, &ImageDisplay::clearImaged, this, &ImageDisplay::_clearImagedSlot);
}

ImageDisplay::~ImageDisplay() = default;

QImage ImageDisplay::screenshot() const
{
    return m_image;
}

void ImageDisplay::_imageChangedSlot(QImage image, int x, int y, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return;
    QPainter painter(&m_image);
    const QRect target(x, y, width, height);
    // An image of another size is stretched: 100x50 sent for 200x100 is drawn twice as large.
    if (image.size() == target.size())
        painter.drawImage(target.topLeft(), image);
    else
        painter.drawImage(target, image);
}

void ImageDisplay::_clearImagedSlot()
{
    // Goes back to 800x600 too, whatever size the console had.
    m_image = blackImage(StartSize);
}

void ImageDisplay::_sizeChangedSlot(QSize size)
{
    if (size.isEmpty())
        return;
    m_image = blackImage(size);
}

} // namespace RemoteAccess
