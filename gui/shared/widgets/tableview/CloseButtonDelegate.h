#ifndef CPN_CLOSEBUTTONDELEGATE_H
#define CPN_CLOSEBUTTONDELEGATE_H

#include <QStyledItemDelegate>

namespace Cpn {

// Draws a close mark at the right end of the cells of one column, on the row
// under the mouse pointer (or the row last reported by the view's hover
// tracking). It only draws: the owner of the view acts on clicks.
class CloseButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CloseButtonDelegate(int column, QObject *parent = nullptr);

    void setButtonEnabled(bool enabled);
    // Rows whose data for this role converts to true get no mark; -1: none.
    void setHideRole(int role);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

public slots:
    void cellHoverTrackingSlot(int row, int column);

private:
    int m_column;
    int m_hoveredRow = -1;
    bool m_buttonEnabled = true;
    int m_hideRole = -1;
};

} // namespace Cpn

#endif // CPN_CLOSEBUTTONDELEGATE_H
