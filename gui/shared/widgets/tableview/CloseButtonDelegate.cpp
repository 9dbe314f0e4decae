/*
 * Lets the base class paint the cell, then adds a cross if the column, the enabled flag, the
 * hovered row and the hide role all allow it. The setters and the hover slot only store what paint
 * reads and request no repaint.
 */
#include "CloseButtonDelegate.h"

#include "ResourcePaths.h"

#include <QIcon>
#include <QPainter>

namespace Cpn {

CloseButtonDelegate::CloseButtonDelegate(int column, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_column(column)
{
}

void CloseButtonDelegate::setButtonEnabled(bool enabled)
{
    m_buttonEnabled = enabled;
}

void CloseButtonDelegate::setHideRole(int role)
{
    m_hideRole = role;
}

void CloseButtonDelegate::cellHoverTrackingSlot(int row, int column)
{
    Q_UNUSED(column)
    m_hoveredRow = row;
}

void CloseButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);

    if (index.column() != m_column || !m_buttonEnabled)
        return;
    if (!(option.state & QStyle::State_MouseOver) && index.row() != m_hoveredRow)
        return;
    if (m_hideRole != -1 && index.model()) {
        const QVariant hide = index.model()->data(index, m_hideRole);
        if (hide.isValid() && hide.toBool())
            return;
    }
    const QRect cell = option.rect;
    // A square as wide as the cell is high, one pixel short of the right edge: in a 100 by 20 cell
    // at (0, 0), it covers x 79 to 98 and y 0 to 19.
    const QRect square(QPoint(cell.right() - cell.height(), cell.top()),
                       QPoint(cell.right() - 1, cell.bottom()));
    QIcon(ICON_CROSS_14).paint(painter, square, Qt::AlignRight | Qt::AlignVCenter, QIcon::Normal,
                               QIcon::Off);
}

} // namespace Cpn
