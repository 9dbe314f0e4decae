/*
 * Edits column 1 of the port table with a combo box and leaves other columns to the standard Qt
 * delegate. createEditor builds the combo and files it in m_combos under its port number;
 * setEditorData and setModelData carry the state text between combo and model. A change of
 * selection also goes out at once as cbChanged, without waiting for setModelData.
 */
#include "PortDelegate.h"

#include "PortModel.h"

#include <QComboBox>

namespace Cpn
{

PortDelegate::PortDelegate(const QList<PortState>& states, int vlanId, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_states(states)
    , m_vlanId(vlanId)
{
}

PortDelegate::~PortDelegate() = default;

QWidget* PortDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (index.column() != 1)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    // The port number is the key in m_combos and the id sent with cbChanged. The lambda keeps this
    // number and not the index, because a QModelIndex is not meant to be stored.
    const int port = index.data(PortModel::PortNumberRole).toInt();
    auto* self = const_cast<PortDelegate*>(this);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), self,
            [self, port] { self->comboBoxChanged(port); });
    m_combos.insert(port, combo);
    if (m_vlanId != 0)
        combo->addItem(PortModel::stateText(PortState::None));
    combo->addItem(PortModel::stateText(PortState::Untagged));
    combo->addItem(PortModel::stateText(PortState::Tagged));
    return combo;
}

void PortDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != 1 || !combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The model's edit text must equal an item's text exactly; without a match the combo keeps its
    // current selection.
    const int found = combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void PortDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (index.column() != 1 || !combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, combo->currentText(), Qt::EditRole);
    // A text the model ignored does not stay on screen.
    setEditorData(editor, index);
}

void PortDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (qobject_cast<QComboBox*>(editor)) {
        // Leaves a margin of 2 pixels on each side: a cell of 100 by 30 gives a combo of at most
        // 96 by 26, moved 2 right and 2 down.
        editor->setMaximumSize(option.rect.width() - 4, option.rect.height() - 4);
        editor->move(option.rect.topLeft() + QPoint(2, 2));
    }
}

void PortDelegate::comboBoxChanged(int idx)
{
    Q_EMIT cbChanged(idx, m_combos.value(idx));
}

} // namespace Cpn
