// The item delegate of the entity catalog tree: a row of small marks at the
// right end of the name cell (lock, live state, saved state, UUID conflict,
// a busy animation while a request on the row is pending, linked-clone base
// and clone), the rest of the cell drawn as usual. One 50 ms timer serves
// every animated row and runs only while some row is animated.
#ifndef CPN_CATALOGICONSDELEGATE_H
#define CPN_CATALOGICONSDELEGATE_H

#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace Cpn
{

class CatalogIconsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CatalogIconsDelegate(QObject* parent);
    ~CatalogIconsDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The frame (0 to 14) the row shows next; 0 for a row not animated.
    int frameOf(const QPersistentModelIndex& index) const;
    bool isTimerRunning() const { return _timerId != -1; }

Q_SIGNALS:
    // A new frame of that row is due: the owner repaints the cell.
    void requestUpdate(QPersistentModelIndex index);

public Q_SLOTS:
    void transactionStarted(QPersistentModelIndex index);
    void stopTimer();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int _iconCount(const QModelIndex& index) const;
    // Draws one mark at the right end of the option's rectangle; the option
    // that is left for what follows.
    QStyleOptionViewItem _drawIcon(const QPixmap& pixmap, QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const;

    QPixmap _lock;
    QPixmap _unknownState;
    QPixmap _busyStrip;
    QPixmap _savedState;
    QPixmap _linkParent;
    QPixmap _linkChild;
    QHash<QPersistentModelIndex, int> _frames;
    QHash<int, QPixmap> _states;
    int _timerId = -1;
};

} // namespace Cpn

#endif // CPN_CATALOGICONSDELEGATE_H
