/*
 * Paints and toggles a boolean cell without ever creating an editor widget. paint() and
 * editorEvent() both take the box's place from checkBoxRect(), so the area that reacts to a click
 * is the area drawn. A toggle is written straight to the model, whose dataChanged signal then
 * brings the repaint. Columns other than the compress column go to the base class.
 */
#include "CheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Cpn
{

namespace
{
const int CompressColumn = 1;
} // namespace

CheckBoxDelegate::CheckBoxDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CheckBoxDelegate::~CheckBoxDelegate() = default;

// Integer halves centre the box: a cell at left 20, 100 wide, with a 16 pixel indicator gives 20 +
// 50 - 8 = 62.
QRect CheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem& option)
{
    QStyleOptionButton box;
    const QRect indicator = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
    const QRect& cell = option.rect;
    return QRect(cell.left() + cell.width() / 2 - indicator.width() / 2,
                 cell.top() + cell.height() / 2 - indicator.height() / 2, indicator.width(), indicator.height());
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != CompressColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton box;
    box.rect = checkBoxRect(option);
    box.state = QStyle::State_Enabled | (index.data().toBool() ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (index.column() != CompressColumn)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !checkBoxRect(option).contains(mouse->pos()))
            return false;
        // The double click's own release toggles again.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    // Mouse presses end up here too: the toggle waits for the release, and false tells the view
    // that the delegate did not use the event.
    default:
        return false;
    }
    // The new value is the opposite of the displayed one, and the result tells the view whether
    // the model took it.
    return model->setData(index, !index.data().toBool(), Qt::EditRole);
}

} // namespace Cpn
