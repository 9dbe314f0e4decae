#ifndef CPN_LIBRSVGRENDERER_H
#define CPN_LIBRSVGRENDERER_H

// One SVG document drawn through librsvg and cairo. The document is parsed
// once; each scale it is asked for is rendered once onto an image that later
// paints at that scale reuse. The images kept are bounded in number and in
// bytes: the least recently used one goes first. GUI thread only.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
struct _RsvgHandle;

namespace Cpn {

class LibrSvgRenderer
{
public:
    // Rendered images kept per renderer, and the bytes they may hold.
    static constexpr int MaxCachedImages = 16;
    static constexpr qint64 MaxCachedBytes = qint64(64) * 1024 * 1024;
    // Longest side of a rendered image: a larger target is rendered at a
    // lower scale and drawn stretched.
    static constexpr int MaxImageSide = 4096;

    // From a file or a Qt resource path (":/..."). Failures are logged and
    // leave a renderer that draws nothing.
    explicit LibrSvgRenderer(const QString &fileName);
    // From a document held in memory.
    explicit LibrSvgRenderer(const QByteArray &data);
    ~LibrSvgRenderer();

    LibrSvgRenderer(const LibrSvgRenderer &) = delete;
    LibrSvgRenderer &operator=(const LibrSvgRenderer &) = delete;

    // Whether the document was parsed.
    bool isValid() const;
    // The document's intrinsic size at (0, 0); empty when it was not parsed.
    QRectF viewBox() const;

    // Draws the document so that viewBox fits into target, scaled by the
    // smaller of the two ratios, from the target's top-left corner. With
    // scalePainter the image is made at the target's size and drawn at (0, 0)
    // with the painter scaled down by the same ratio (the painter stays so);
    // without, it is drawn unscaled at the target's corner.
    void render(QPainter *painter, const QRectF &viewBox, const QRectF &target, bool scalePainter);

    // What the image cache holds now.
    int cachedImageCount() const;
    qint64 cachedImageBytes() const;

private:
    struct CachedImage
    {
        QImage image;
        // The device size the image stands for: its own size, or larger
        // when it was rendered at a reduced size.
        QSizeF size;
        quint64 lastUse = 0;
    };

    CachedImage renderImage(qreal scale, const QRectF &target);
    void trimCache();

    _RsvgHandle *m_handle = nullptr;
    QHash<qreal, CachedImage> m_cache;
    quint64 m_useCounter = 0;
};

} // namespace Cpn

#endif // CPN_LIBRSVGRENDERER_H
