// The image provider of the consoles' mosaic: it answers every request with
// the screenshot the model selected last, which the scene asks for at once,
// in the GUI thread, right after reading the row's image URL.
#ifndef REMOTEACCESS_SCREENSHOTMODELPROVIDER_H
#define REMOTEACCESS_SCREENSHOTMODELPROVIDER_H

#include <QImage>
#include <QQuickImageProvider>

namespace RemoteAccess
{

class ScreenshotModelProvider : public QQuickImageProvider
{
public:
    ScreenshotModelProvider();
    ~ScreenshotModelProvider() override;

    void setImage(const QImage& image);
    QImage image() const;

    // Without an image, a red placeholder (32 x 32 unless a size is asked)
    // with the first part of the id written on it.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QImage m_image;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_SCREENSHOTMODELPROVIDER_H
