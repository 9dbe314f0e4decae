/*
 * Paints a picture and a caption over the style's button panel, placing both from the bottom edge
 * upwards so that they stay above each other at any height.
 */
#include "AlignedToolButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace Cpn
{

AlignedToolButton::AlignedToolButton(const QPixmap& picture, const QString& caption, QWidget* parent)
    : QToolButton(parent)
    , m_picture(picture)
    , m_caption(caption)
{
}

AlignedToolButton::~AlignedToolButton() = default;

QSize AlignedToolButton::sizeHint() const
{
    const QFontMetrics metrics = QApplication::fontMetrics();
    return QSize(metrics.horizontalAdvance(m_caption), metrics.height() + 84);
}

void AlignedToolButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        return;
    }
    // Other buttons: a further press, as a plain widget takes it.
    QWidget::mouseDoubleClickEvent(event);
}

void AlignedToolButton::paintEvent(QPaintEvent* event)
{
    // The base class goes first, because its panel would otherwise cover the picture and caption.
    QToolButton::paintEvent(event);

    const QFontMetrics metrics = QApplication::fontMetrics();
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const int textHeight = metrics.height();
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    // The picture ends textHeight + 20 pixels above the bottom edge. With a text height of 16 the
    // hinted height is 100, and a 64-pixel picture starts at 100 - 64 - 16 - 20 = 0.
    painter.drawPixmap(QRect((w - pw) / 2, h - ph - textHeight - 20, pw, ph), m_picture);
    // The y value is the text's baseline, not its top, so descenders reach into the 15 pixels
    // below it.
    painter.drawText(QPoint((w - textWidth) / 2, h - 15), m_caption);
}

} // namespace Cpn
