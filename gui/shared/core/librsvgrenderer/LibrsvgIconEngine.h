#ifndef CPN_LIBRSVGICONENGINE_H
#define CPN_LIBRSVGICONENGINE_H

// The icon engine of ".svgh" files: the icon is rendered at the size asked
// for, never scaled from a bitmap. Disabled pixmaps are faded.

#include <QIconEngine>

namespace Cpn {

class LibrSvgRenderer;

class LibrsvgIconEngine : public QIconEngine
{
public:
    explicit LibrsvgIconEngine(const QString &fileName);
    ~LibrsvgIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    QString m_fileName;
    LibrSvgRenderer *m_renderer;
};

} // namespace Cpn

#endif // CPN_LIBRSVGICONENGINE_H
