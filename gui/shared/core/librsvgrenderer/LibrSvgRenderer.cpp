// GLib's headers come before Qt's, whose signal keywords they would clash
// with. The renderer keeps to the calls of librsvg 2.x that take a cairo
// context.
#define RSVG_DISABLE_DEPRECATION_WARNINGS
#include <librsvg/rsvg.h>

#include <cairo.h>

#include "LibrSvgRenderer.h"

#include <QFile>
#include <QObject>
#include <QPainter>
#include <QtGlobal>

#include <cmath>

namespace Cpn {

namespace {

// The image owns its cairo surface: the surface goes with the last copy of
// the image, so that an image evicted from the cache while a painter still
// holds it stays valid.
void destroySurface(void *surface)
{
    // QImage calls this as its cleanup function, with the surface given to it in renderImage().
    cairo_surface_destroy(static_cast<cairo_surface_t *>(surface));
}

_RsvgHandle *parseDocument(const QByteArray &data, GError **error)
{
    // The document is parsed before the call returns, so data need not outlive it.
    return rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(data.constData()),
                                     static_cast<gsize>(data.size()), error);
}

} // namespace

LibrSvgRenderer::LibrSvgRenderer(const QString &fileName)
{
    QFile file(fileName);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    else
        qCritical("%s", qUtf8Printable(QObject::tr("Error when opening the file: %1").arg(fileName)));
    if (data.isEmpty())
        qCritical("%s", qUtf8Printable(QObject::tr("Error while reading the SVG file %1").arg(fileName)));

    GError *error = nullptr;
    // On failure error is set and the handle is dropped below, so a null m_handle is the one sign
    // of a failed parse that the other methods test.
    m_handle = parseDocument(data, &error);
    if (error) {
        if (error->message)
            qCritical("%s", qUtf8Printable(QObject::tr("Got an error while parsing %1: %2")
                                               .arg(fileName, QString::fromUtf8(error->message))));
        else
            qCritical("%s", qUtf8Printable(QObject::tr("Got an unknown error while parsing %1").arg(fileName)));
        g_error_free(error);
    }
    if (error && m_handle) {
        g_object_unref(m_handle);
        m_handle = nullptr;
    }
}

LibrSvgRenderer::LibrSvgRenderer(const QByteArray &data)
{
    GError *error = nullptr;
    m_handle = parseDocument(data, &error);
    if (error) {
        if (error->message)
            qCritical("%s", qUtf8Printable(QObject::tr("Got an error while parsing an SVG file: %2")
                                               .arg(QString::fromUtf8(error->message))));
        else
            qCritical("%s", qUtf8Printable(QObject::tr("Got an unknown error while parsing an SVG file")));
        g_error_free(error);
    }
    if (error && m_handle) {
        g_object_unref(m_handle);
        m_handle = nullptr;
    }
}

LibrSvgRenderer::~LibrSvgRenderer()
{
    // The cached images do not need the handle: each holds finished pixels in its own surface.
    m_cache.clear();
    if (m_handle)
        g_object_unref(m_handle);
}

bool LibrSvgRenderer::isValid() const
{
    return m_handle != nullptr;
}

QRectF LibrSvgRenderer::viewBox() const
{
    if (!m_handle)
        return QRectF(0, 0, 0, 0);
    RsvgDimensionData dimensions = {0, 0, 0, 0};
    // librsvg reports whole pixels here, so the view box has integer sides.
    rsvg_handle_get_dimensions(m_handle, &dimensions);
    return QRectF(0, 0, dimensions.width, dimensions.height);
}

void LibrSvgRenderer::render(QPainter *painter, const QRectF &viewBox, const QRectF &target, bool scalePainter)
{
    if (!m_handle || viewBox.width() <= 0 || viewBox.height() <= 0)
        return;
    // The smaller ratio keeps the proportions: a 20x20 view box in a 32x16 target gives min(1.6,
    // 0.8) = 0.8, so the graphic covers 16x16.
    const qreal scale = qMin(target.width() / viewBox.width(), target.height() / viewBox.height());
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale))
        return;

    CachedImage entry;
    // The key is the exact scale, so two nearly equal zoom steps make two entries; trimCache()
    // bounds what this adds up to.
    auto cached = m_cache.find(scale);
    if (cached != m_cache.end()) {
        cached->lastUse = ++m_useCounter;
        entry = cached.value();
    } else {
        // A failed rendering is stored as well, with a null image, so it is not tried again at
        // this scale while the entry stays cached.
        entry = renderImage(scale, target);
        entry.lastUse = ++m_useCounter;
        m_cache.insert(scale, entry);
        // Trimming may drop entries from the hash, but entry is a copy that shares the image data
        // and remains usable below.
        trimCache();
    }
    const QImage &image = entry.image;
    const QSizeF &size = entry.size;
    if (image.isNull())
        return;

    // An image made at a reduced size (see renderImage) is stretched back
    // over the area it stands for.
    const bool stretched = image.size() != size.toSize();
    const QPointF origin = scalePainter ? QPointF(0, 0) : target.topLeft();
    // Cancels the zoom already in the painter: at zoom 2 a 20x10 view box has a 40x20 target, and
    // scaling by 1/2 lets the 40x20 image land pixel for pixel.
    if (scalePainter)
        painter->scale(1 / scale, 1 / scale);
    if (stretched)
        painter->drawImage(QRectF(origin, size), image);
    else
        painter->drawImage(origin, image);
}

LibrSvgRenderer::CachedImage LibrSvgRenderer::renderImage(qreal scale, const QRectF &target)
{
    // The surface follows the target, truncated; a target larger than the
    // longest side allowed is rendered at a proportionally lower scale.
    CachedImage rendered;
    // Fractions are cut off, so a 40.7 wide target gets a 40 pixel image.
    qreal width = std::trunc(target.width());
    qreal height = std::trunc(target.height());
    rendered.size = QSizeF(width, height);
    qreal surfaceScale = scale;
    const qreal longest = qMax(width, height);
    // For example, 8192x2048 gives a reduction of 0.5: the surface becomes 4096x1024 at half the
    // scale, while rendered.size stays 8192x2048 and tells render() to stretch.
    if (longest > MaxImageSide) {
        const qreal reduction = MaxImageSide / longest;
        width = std::trunc(width * reduction);
        height = std::trunc(height * reduction);
        surfaceScale = scale * reduction;
    }
    // Truncation can leave a side of 0. A 10000x2 target is reduced by 0.4096 to a height of
    // 0.8192, which becomes 0, and the null image makes render() draw nothing.
    if (width < 1 || height < 1)
        return rendered;

    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    // cairo returns an error surface rather than null, and that surface must be released too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return rendered;
    }
    cairo_t *context = cairo_create(surface);
    // Maps document units to surface pixels, with any reduction included.
    cairo_scale(context, surfaceScale, surfaceScale);
    rsvg_handle_render_cairo(m_handle, context);
    cairo_destroy(context);
    // cairo must finish pending drawing before its pixels are read directly.
    cairo_surface_flush(surface);

    // Wraps the pixels without copying them. The premultiplied format matches cairo's ARGB32, and
    // cairo's stride is passed because its rows may be padded. From here the image is responsible
    // for the surface.
    rendered.image = QImage(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                  QImage::Format_ARGB32_Premultiplied, destroySurface, surface);
    return rendered;
}

void LibrSvgRenderer::trimCache()
{
    // The newest image survives even if it alone exceeds the byte limit. A full 4096x4096 image
    // takes 4 bytes a pixel, exactly 64 MiB, and so does not exceed it.
    while (m_cache.size() > 1 && (m_cache.size() > MaxCachedImages || cachedImageBytes() > MaxCachedBytes)) {
        auto oldest = m_cache.begin();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            // Each use takes a higher counter value, so the image just inserted is not chosen
            // while an older one remains.
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_cache.erase(oldest);
    }
}

int LibrSvgRenderer::cachedImageCount() const
{
    return m_cache.size();
}

qint64 LibrSvgRenderer::cachedImageBytes() const
{
    qint64 bytes = 0;
    // Null images add 0 bytes but still count towards the number of images.
    for (const CachedImage &cached : m_cache)
        bytes += cached.image.sizeInBytes();
    return bytes;
}

} // namespace Cpn
