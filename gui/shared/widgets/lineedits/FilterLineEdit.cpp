/*
 * Adds a clear button and a painted mark to ButtonLineEdit. textChanged shows or hides the button,
 * whose click clears the text and so hides it again; paintEvent lets the base class draw first and
 * puts the mark on top.
 */
#include "FilterLineEdit.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace Cpn {

FilterLineEdit::FilterLineEdit(QWidget *parent)
    : ButtonLineEdit(pixmapFromResource(ICON_CLEAN_14), 16, parent)
{
    connect(this, &ButtonLineEdit::buttonClicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &FilterLineEdit::_updateClearButton);

    QMargins margins = textMargins();
    // Only the left margin changes; the room the base class reserved on the right for the button
    // stays.
    margins.setLeft(style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 20);
    setTextMargins(margins);
}

void FilterLineEdit::_updateClearButton(QString text)
{
    setButtonVisible(!text.isEmpty());
}

void FilterLineEdit::paintEvent(QPaintEvent *event)
{
    ButtonLineEdit::paintEvent(event);

    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPixmap mark = pixmapFromResource(ICON_MAGN_GLASS_14);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    int y;
    // A mark 14 high in contents 20 high is drawn 3 below their top; one at least as high as the
    // contents is scaled to fit.
    if (mark.height() >= contents.height()) {
        mark = mark.scaled(contents.height(), contents.height(), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
        y = contents.top();
    } else {
        y = contents.top() + (contents.height() - mark.height()) / 2;
    }
    painter.drawImage(QPoint(contents.left() + 2, y), mark.toImage());
}

} // namespace Cpn
