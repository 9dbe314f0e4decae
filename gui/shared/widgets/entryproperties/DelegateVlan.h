// Paints the VLAN table: the ports column as rich text (tagged ports in
// bold), and the edit and delete columns as icons; the default VLAN's
// delete icon (first row) is dimmed, since it cannot be deleted.
#ifndef CPN_DELEGATEVLAN_H
#define CPN_DELEGATEVLAN_H

#include <QSize>
#include <QStyledItemDelegate>

namespace Cpn
{

class DelegateVlan : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DelegateVlan(QSize iconSize, QObject* parent);
    ~DelegateVlan() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QString& path, bool dimmed) const;

    QSize m_iconSize;
};

} // namespace Cpn

#endif // CPN_DELEGATEVLAN_H
