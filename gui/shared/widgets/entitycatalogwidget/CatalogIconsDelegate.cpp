/*
 * Draws small state marks at the right end of first-column catalog cells and leaves the remaining
 * width to QStyledItemDelegate. paint() passes a style option from mark to mark: _drawIcon()
 * paints one and returns the option narrowed by its width. _iconCount() decides whether a cell has
 * marks, and sizeHint() uses the count to reserve room. The busy mark is animated:
 * transactionStarted() registers a row, timerEvent() advances its frame and emits requestUpdate(),
 * and paint() picks the frame out of _frames. The timer ends once no registered row is left.
 */
#include "CatalogIconsDelegate.h"

#include <EntityItem.h>
#include <EntryItem.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTimerEvent>

namespace Cpn
{

namespace
{

// The busy strip stacks its frames downwards: frame 3 starts at y = 96, and 15 frames need a strip
// 480 pixels high.
constexpr int FrameCount = 15;
constexpr int FrameSize = 32;
constexpr int MarkHeight = 14;

bool isSet(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    return value.isValid() && value.toBool();
}

} // namespace

CatalogIconsDelegate::CatalogIconsDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    _lock = pixmapFromResource(ICON_LOCK_14);
    _unknownState = pixmapFromResource(ICON_UNKNOWN_16);
    _busyStrip = pixmapFromResource(IMAGE_BUSY_ANIMATION_32);
    _savedState = pixmapFromResource(QStringLiteral(":/graphics/suspended_undefine.svg"));
    _linkParent = pixmapFromResource(ICON_LINK_PARENT_14);
    _linkChild = pixmapFromResource(ICON_LINK_CHILD_14);
    // Keys are LiveStatusRole values; paint() falls back to _unknownState for a value without an
    // entry.
    _states.insert(1, pixmapFromResource(ICON_UNDEFINED_14));
    _states.insert(2, pixmapFromResource(ICON_DEFINED_14));
    _states.insert(3, pixmapFromResource(ICON_STARTED_14));
    _states.insert(4, pixmapFromResource(QStringLiteral(":/graphics/busy.svg")));
    _states.insert(5, pixmapFromResource(ICON_PAUSED_14));
    _states.insert(6, pixmapFromResource(ICON_DEFINED_SAVED_14));
    _states.insert(7, pixmapFromResource(ICON_HIBERNATE_14));
}

CatalogIconsDelegate::~CatalogIconsDelegate() = default;

int CatalogIconsDelegate::_iconCount(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != 0)
        return 0;
    int count = 0;
    // A lock hides the saved-state mark. A locked row with a live status that is also
    // synchronizing counts 2 + 1 = 3.
    if (isSet(index, EntryItem::LockedRole))
        count += index.data(EntityItem::LiveStatusRole).isValid() ? 2 : 1;
    else if (isSet(index, EntityItem::EntrySavedStateRole))
        count = 1;
    count += isSet(index, EntryItem::SynchronizingRole) ? 1 : 0;
    count += isSet(index, EntryItem::LinkedClonesRole) ? 1 : 0;
    count += isSet(index, EntryItem::LinkedCloneRole) ? 1 : 0;
    count += index.data(EntityItem::EntryStatusRole).toInt() != 0 ? 1 : 0;
    return count;
}

QSize CatalogIconsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int count = _iconCount(index);
    if (count >= 1)
        size.rwidth() += count * option.decorationSize.width();
    return size;
}

void CatalogIconsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem rest(option);
    if (_iconCount(index) > 0) {
        // Marks go from the right edge inwards, so the order of these checks is the order on
        // screen.
        if (isSet(index, EntryItem::LockedRole)) {
            rest = _drawIcon(_lock, painter, rest, index);
            const QVariant live = index.data(EntityItem::LiveStatusRole);
            if (live.isValid())
                rest = _drawIcon(_states.value(live.toInt(), _unknownState), painter, rest, index);
        } else if (isSet(index, EntityItem::EntrySavedStateRole)) {
            rest = _drawIcon(_savedState, painter, rest, index);
        }
        if (index.data(EntityItem::EntryStatusRole).toInt() == 1)
            rest = _drawIcon(QPixmap(ICON_UUID_CONFLICT), painter, rest, index);
        if (isSet(index, EntryItem::SynchronizingRole)) {
            // A synchronizing row that was not registered through transactionStarted() shows frame
            // 0 and stands still.
            const int frame = _frames.value(QPersistentModelIndex(index), 0);
            rest = _drawIcon(_busyStrip.copy(0, FrameSize * frame, FrameSize, FrameSize), painter, rest, index);
        }
        if (isSet(index, EntryItem::LinkedClonesRole))
            rest = _drawIcon(_linkParent, painter, rest, index);
        if (isSet(index, EntryItem::LinkedCloneRole))
            rest = _drawIcon(_linkChild, painter, rest, index);
    }
    QStyledItemDelegate::paint(painter, rest, index);
}

// For a cell at x = 0, 200 wide, and a mark 14 wide, right() is 199: the mark covers 185 to 198,
// its background 184 to 199, and the returned rectangle is 184 wide, ending at 183. The next mark
// therefore joins without a gap. A null pixmap still takes 2 pixels.
QStyleOptionViewItem CatalogIconsDelegate::_drawIcon(const QPixmap& pixmap, QPainter* painter,
                                                     const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    const QPixmap scaled =
        pixmap.isNull() ? QPixmap() : pixmap.scaledToHeight(MarkHeight, Qt::SmoothTransformation);
    const int width = scaled.width();
    const QRect& cell = option.rect;
    // The mark's place ends one pixel before the cell's last column; its
    // background takes one more pixel on each side.
    const QRect target(cell.right() - width, cell.top(), width, cell.height());
    const QRect placed =
        QStyle::alignedRect(option.direction, option.decorationAlignment, scaled.size(), target);
    const QRect filled(cell.right() - width - 1, cell.top(), width + 2, cell.height());
    // The base class sees only the narrowed rectangle, so the highlight or the model's background
    // under the mark has to be painted here.
    if (option.showDecorationSelected && (option.state & QStyle::State_Selected)) {
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(filled, option.palette.brush(group, QPalette::Highlight));
    } else {
        const QVariant brush = index.data(Qt::BackgroundRole);
        if (brush.canConvert<QBrush>())
            painter->fillRect(filled, qvariant_cast<QBrush>(brush));
    }
    if (!scaled.isNull())
        painter->drawPixmap(placed.topLeft(), scaled);
    QStyleOptionViewItem rest(option);
    rest.rect.setWidth(cell.width() - width - 2);
    return rest;
}

int CatalogIconsDelegate::frameOf(const QPersistentModelIndex& index) const
{
    return _frames.value(index, 0);
}

void CatalogIconsDelegate::transactionStarted(QPersistentModelIndex index)
{
    // A row already running keeps its frame instead of jumping back to 0. One timer serves every
    // row; 15 frames at 50 ms make a 750 ms cycle.
    if (!_frames.contains(index))
        _frames.insert(index, 0);
    if (_timerId == -1)
        _timerId = startTimer(50, Qt::CoarseTimer);
}

void CatalogIconsDelegate::stopTimer()
{
    if (_timerId != -1) {
        killTimer(_timerId);
        _timerId = -1;
    }
}

void CatalogIconsDelegate::timerEvent(QTimerEvent*)
{
    // Works on a copy of the keys, since rows are removed inside the loop.
    const QList<QPersistentModelIndex> rows = _frames.keys();
    for (const QPersistentModelIndex& row : rows) {
        int& frame = _frames[row];
        frame = (frame + 1) % FrameCount;
        emit requestUpdate(row);
        // Checked after the update request, so a row that stopped synchronizing still gets one
        // last request. A row gone from the model yields an invalid value and is dropped too.
        const QVariant busy = row.data(EntryItem::SynchronizingRole);
        if (!busy.isValid() || !busy.toBool())
            _frames.remove(row);
    }
    if (_frames.isEmpty())
        stopTimer();
}

} // namespace Cpn
