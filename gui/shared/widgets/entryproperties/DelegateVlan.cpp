/*
 * Draws and measures table cells by column number: column 1 is laid out as HTML in a
 * QTextDocument, columns 2 and 3 go through paintIcon, and the others fall to the base class.
 * Painting works on a copy of the option filled by initStyleOption, so the style still draws the
 * background and selection under the custom content.
 */
#include "DelegateVlan.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

namespace Cpn
{

DelegateVlan::DelegateVlan(QSize iconSize, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_iconSize(iconSize)
{
}

DelegateVlan::~DelegateVlan() = default;

void DelegateVlan::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() == 1) {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextDocument document;
        document.setHtml(item.text);
        // The document already holds the text. Left in the item, the style would draw the raw
        // markup beneath it.
        item.text.clear();
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        painter->save();
        // The document draws from its own origin, so the painter moves to the cell's corner and
        // the clip starts at 0, 0. The save and restore around this keep both from leaking into
        // the next cell.
        painter->translate(item.rect.topLeft());
        const QRect clip(0, 0, item.rect.width(), item.rect.height());
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        document.documentLayout()->draw(painter, context);
        painter->restore();
        return;
    }
    if (index.column() == 2) {
        paintIcon(painter, option, index, ICON_PENCIL_14, false);
        return;
    }
    if (index.column() == 3) {
        paintIcon(painter, option, index, ICON_TRASH_14, index.row() == 0);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void DelegateVlan::paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                             const QString& path, bool dimmed) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);
    const QPixmap pixmap = pixmapFromResource(path).scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect target(QPoint(0, 0), m_iconSize);
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, pixmap);
    // Black at alpha 100 of 255 darkens the icon by about 39 percent and leaves it recognisable.
    if (dimmed)
        painter->fillRect(target, QColor(0, 0, 0, 100));
}

QSize DelegateVlan::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 1)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    document.setHtml(item.text);
    // The height depends on the wrapping, so the width must be set before the size is read.
    document.setTextWidth(item.rect.width());
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

} // namespace Cpn
