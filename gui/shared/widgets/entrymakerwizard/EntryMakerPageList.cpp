/*
 * Builds one checkable button per step and shows progress through them. Both icons of a step,
 * plain and ticked, are prepared in the constructor and kept as button properties, so
 * setCurrentIndex only swaps them. A click changes no page here: it emits pageChangeRequested with
 * the step's index, and the owner answers by calling setCurrentIndex when the page is shown.
 */
#include "EntryMakerPageList.h"

#include <ResourceCache.h>
#include <ResourcePaths.h>

#include <QBitmap>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

namespace Cpn
{

namespace
{

// The tick's shape in pure green: every pixel that is fully transparent in
// the tick stays transparent.
QPixmap greenTick()
{
    const QPixmap tick = pixmapFromResource(ICON_TICK_14);
    QPixmap green(tick.size());
    green.fill(QColor(0, 255, 0));
    const QImage image = tick.toImage().convertToFormat(QImage::Format_ARGB32);
    // The mask has one bit per pixel, so a half transparent pixel of the tick, being different
    // from 0x00000000, comes out as solid green.
    green.setMask(QBitmap::fromImage(image.createMaskFromColor(0x00000000, Qt::MaskOutColor)));
    return green;
}

// Draws the tick, scaled to 8 by 8, over the lower left quarter of the 16 by 16 icon. A step with
// an empty icon shows the tick alone.
QIcon validatedIcon(const QIcon& icon, const QPixmap& tick)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, icon.pixmap(16, 16, QIcon::Normal, QIcon::Off));
    painter.drawPixmap(QRect(0, 8, 8, 8), tick);
    // Painting ends before the pixmap is handed to the icon, so that the icon takes a finished
    // picture.
    painter.end();
    QIcon result;
    result.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    return result;
}

QString rowClass(int row)
{
    return row % 2 == 0 ? QStringLiteral("even__background") : QStringLiteral("odd__background");
}

} // namespace

EntryMakerPageList::EntryMakerPageList(const QVector<QPair<QString, QIcon>>& steps, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QPixmap tick = greenTick();
    for (int i = 0; i < steps.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(steps.at(i).first);
        button->setIcon(steps.at(i).second);
        // Every step starts disabled; setCurrentIndex opens those that can be reached.
        button->setEnabled(false);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        button->setIconSize(QSize(16, 16));
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        button->setProperty("original-icon", steps.at(i).second);
        button->setProperty("validated-icon", validatedIcon(steps.at(i).second, tick));
        button->setProperty("class", rowClass(i));
        connect(button, &QToolButton::clicked, this, [this, i] { emit pageChangeRequested(i); });
        m_buttons.append(button);
        layout->addWidget(button, 0);
    }
    auto* filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // The filler carries on the alternation: after 3 steps it is row 3 and gets the odd
    // background.
    filler->setProperty("class", rowClass(steps.size()));
    layout->addWidget(filler);
}

EntryMakerPageList::~EntryMakerPageList() = default;

// With index 2 of 4 steps, 0 and 1 are enabled and ticked, 2 is enabled and checked with its plain
// icon, and 3 is disabled. Going back to 0 disables 1 to 3 again and takes the ticks away.
void EntryMakerPageList::setCurrentIndex(int index)
{
    for (int j = 0; j < m_buttons.size(); ++j) {
        QToolButton* button = m_buttons.at(j);
        button->setEnabled(j <= index);
        button->setIcon(button->property(j < index ? "validated-icon" : "original-icon").value<QIcon>());
        button->setChecked(j == index);
    }
}

const QVector<QToolButton*>& EntryMakerPageList::buttons() const
{
    return m_buttons;
}

} // namespace Cpn
