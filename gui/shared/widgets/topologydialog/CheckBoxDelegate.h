// Draws the export panel's compress flag (column 1) as a check box centred
// in its cell, toggled by a left click on the box or by Space or Select.
#ifndef CPN_CHECKBOXDELEGATE_H
#define CPN_CHECKBOXDELEGATE_H

#include <QStyledItemDelegate>

namespace Cpn
{

class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CheckBoxDelegate(QObject* parent = nullptr);
    ~CheckBoxDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The style's check-box indicator, centred in the cell.
    static QRect checkBoxRect(const QStyleOptionViewItem& option);
};

} // namespace Cpn

#endif // CPN_CHECKBOXDELEGATE_H
