#ifndef CPN_LISTNODEDELEGATE_H
#define CPN_LISTNODEDELEGATE_H

#include <QHash>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;

namespace Cpn
{

class ComboboxToNode;

// The load balancer table's editors: a node combo box ("Not defined",
// "Auto", then the nodes able to host the entity) and a check box, both
// reporting to the dialog through one adapter per entity.
class ListNodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ListNodeDelegate(int comboColumn, int checkColumn, QObject* parent);
    ~ListNodeDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    void clearAdapters();
    void updateEditors(qlonglong id, const QModelIndex& index);
    QComboBox* comboBox(qlonglong id) const;
    QCheckBox* checkBox(qlonglong id) const;

    // The display name of a node key; the key itself for an unknown node.
    static QString nodeDisplayName(const QString& key, bool* known = nullptr);

public Q_SLOTS:
    void _comboboxDestroyedSlot(QObject* comboBox);
    void _checkBoxDestroyedSlot(QObject* checkBox);

private:
    ComboboxToNode* adapterFor(qlonglong id, QComboBox* comboBox) const;

    int m_comboColumn;
    int m_checkColumn;
    mutable QHash<qlonglong, ComboboxToNode*> m_adapters;
    mutable QHash<qlonglong, QComboBox*> m_comboBoxes;
    mutable QHash<qlonglong, QCheckBox*> m_checkBoxes;
};

} // namespace Cpn

#endif // CPN_LISTNODEDELEGATE_H
