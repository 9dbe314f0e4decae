/*
 * Edits the node column of a load balancer table with a combo box and the state column with a
 * check box. createEditor builds the widget and links it to the ComboboxToNode of the entity's id,
 * which both columns share, so a change reaches the LoadBalancerDialog at once; setEditorData and
 * setModelData exchange the same values with the model. Open editors are kept by id for
 * updateEditors, and their destroyed signals take them out of those maps again.
 */
#include "ListNodeDelegate.h"

#include "ComboboxToNode.h"
#include "LoadBalancerDialog.h"
#include "LoadBalancerModel.h"

#include <CapronaSession.h>

#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

#include <QCheckBox>
#include <QComboBox>

namespace Cpn
{

ListNodeDelegate::ListNodeDelegate(int comboColumn, int checkColumn, QObject* parent) :
    QStyledItemDelegate(parent), m_comboColumn(comboColumn), m_checkColumn(checkColumn)
{
}

ListNodeDelegate::~ListNodeDelegate()
{
    // Frees the adapters still in the map; those forgotten earlier are children of the delegate
    // and go with QObject.
    qDeleteAll(m_adapters);
}

QString ListNodeDelegate::nodeDisplayName(const QString& key, bool* known)
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::PlatformMonitor* monitor = session ? session->platformMonitor() : nullptr;
    VsrClient::NodeInformation* node = monitor ? monitor->nodeInformation(key) : nullptr;
    if (known)
        *known = node != nullptr;
    // Without a session, a monitor or a matching node the key itself is shown, and known is set to
    // false.
    return node ? node->name() : key;
}

void ListNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

ComboboxToNode* ListNodeDelegate::adapterFor(qlonglong id, QComboBox* comboBox) const
{
    ComboboxToNode* adapter = m_adapters.value(id, nullptr);
    if (!adapter) {
        // The delegate's parent must be the LoadBalancerDialog; with another parent the cast gives
        // null and the adapter's signals are not connected to a dialog.
        adapter = new ComboboxToNode(id, qobject_cast<LoadBalancerDialog*>(parent()), comboBox);
        // Owned by the table; also freed with the delegate once forgotten.
        adapter->setParent(const_cast<ListNodeDelegate*>(this));
        m_adapters.insert(id, adapter);
    } else if (comboBox) {
        // A check box editor made first left the adapter without its combo.
        adapter->setComboBox(comboBox);
    }
    return adapter;
}

QWidget* ListNodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const qlonglong id = index.data(LoadBalancerModel::EntityIdRole).toLongLong();
    if (index.column() == m_comboColumn) {
        auto* combo = new QComboBox(parent);
        // A defined entity gets one locked entry with its node. Otherwise the list starts with Not
        // defined at 0 and Auto at 1: with no supported nodes it is locked on 0, else the nodes
        // follow from 2 and Auto is chosen.
        if (index.data(LoadBalancerModel::DefinedRole).toBool()) {
            const QString node = index.data(LoadBalancerModel::NodeRole).toString();
            combo->addItem(node, node);
            combo->setCurrentIndex(0);
            combo->setEnabled(false);
        } else {
            combo->addItem(tr("Not defined"), LoadBalancerRow::NoNode);
            combo->addItem(tr("Auto"), LoadBalancerRow::AutoNode);
            const QStringList nodes = index.data(LoadBalancerModel::SupportedNodesRole).toStringList();
            if (nodes.isEmpty()) {
                combo->setCurrentIndex(0);
                combo->setEnabled(false);
            } else {
                for (const QString& key : nodes)
                    combo->addItem(nodeDisplayName(key), key);
                combo->setCurrentIndex(1);
            }
        }
        ComboboxToNode* adapter = adapterFor(id, combo);
        // Connected only after the list is filled, so the choices set above are not reported as
        // changes.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), adapter,
                &ComboboxToNode::comboboxChangeSlot);
        connect(combo, &QObject::destroyed, this, &ListNodeDelegate::_comboboxDestroyedSlot);
        m_comboBoxes.insert(id, combo);
        return combo;
    }
    if (index.column() == m_checkColumn) {
        auto* check = new QCheckBox(parent);
        const int state = index.data(LoadBalancerModel::StateRole).toInt();
        // State 0 is ticked, any other unticked, and 2 also locks the box.
        check->setEnabled(state != 2);
        check->setChecked(state == 0);
        ComboboxToNode* adapter = adapterFor(id, nullptr);
        connect(check, &QCheckBox::toggled, adapter, &ComboboxToNode::checkboxChangeSlot);
        connect(check, &QObject::destroyed, this, &ListNodeDelegate::_checkBoxDestroyedSlot);
        m_checkBoxes.insert(id, check);
        return check;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void ListNodeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() == m_comboColumn) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Matched by value, never by the text shown, which is translated.
            QString value = index.data(LoadBalancerModel::NodeRole).toString();
            if (value.isEmpty())
                value = LoadBalancerRow::NoNode;
            int found = -1;
            for (int i = 0; i < combo->count(); ++i) {
                const QVariant data = combo->itemData(i, Qt::UserRole);
                if (data.isValid() && data.toString() == value) {
                    found = i;
                    break;
                }
            }
            // With no match this is -1, which leaves the combo blank; the adapter ignores that
            // index because it has no data.
            combo->setCurrentIndex(found);
            return;
        }
    }
    if (index.column() == m_checkColumn) {
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(index.data(LoadBalancerModel::StateRole).toInt() == 0);
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ListNodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() == m_comboColumn) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The node key is stored, not the display name shown in the list.
            model->setData(index, combo->currentData(Qt::UserRole).toString(), Qt::EditRole);
            return;
        }
    }
    if (index.column() == m_checkColumn) {
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            model->setData(index, check->isChecked() ? 0 : 1, Qt::EditRole);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ListNodeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const QRect cell = option.rect;
    if (qobject_cast<QComboBox*>(editor)) {
        editor->setGeometry(cell.adjusted(1, 2, -1, -2));
    } else if (qobject_cast<QCheckBox*>(editor)) {
        const QSize size = editor->minimumSizeHint();
        // For a cell from 0 to 99 and a box 17 wide, left is 49 - 8 = 41, so the box covers 41 to
        // 57.
        const int left = (cell.left() + cell.right()) / 2 - (size.width() - 1) / 2;
        const int top = (cell.top() + cell.bottom()) / 2 - (size.height() - 1) / 2;
        editor->setGeometry(QRect(QPoint(left, top), size));
    }
}

void ListNodeDelegate::clearAdapters()
{
    qDeleteAll(m_adapters);
    // The map must be emptied too, or adapterFor and the destructor would use deleted adapters.
    m_adapters.clear();
}

QComboBox* ListNodeDelegate::comboBox(qlonglong id) const
{
    return m_comboBoxes.value(id, nullptr);
}

QCheckBox* ListNodeDelegate::checkBox(qlonglong id) const
{
    return m_checkBoxes.value(id, nullptr);
}

void ListNodeDelegate::updateEditors(qlonglong id, const QModelIndex& index)
{
    QComboBox* combo = m_comboBoxes.value(id, nullptr);
    QCheckBox* check = m_checkBoxes.value(id, nullptr);
    // Both editors of the row must be open; with one alone nothing is updated.
    if (!combo || !check)
        return;
    if (index.data(LoadBalancerModel::DefinedRole).toBool()) {
        combo->setEnabled(false);
        check->setEnabled(false);
        // Unticking a ticked box reports state 1 through its adapter even though the box is
        // disabled; index -1 on the next line reports nothing.
        check->setChecked(false);
        combo->setCurrentIndex(-1);
        return;
    }
    const QStringList nodes = index.data(LoadBalancerModel::SupportedNodesRole).toStringList();
    for (const QString& key : nodes) {
        bool known = false;
        const QString name = nodeDisplayName(key, &known);
        // Nodes the monitor does not know are not added, nor are keys already listed.
        if (!known || combo->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        combo->addItem(name, key);
        if (!check->isEnabled())
            check->setEnabled(true);
    }
    // Runs backwards, so removing an entry does not shift those still to be checked. With Not
    // defined, Auto, n1 and n2 listed and only n2 supported, n2 is kept at 3, n1 is removed at 2,
    // and the two fixed entries stay.
    for (int i = combo->count() - 1; i >= 0; --i) {
        const QString data = combo->itemData(i, Qt::UserRole).toString();
        if (data == LoadBalancerRow::AutoNode || data == LoadBalancerRow::NoNode || nodes.contains(data))
            continue;
        combo->removeItem(i);
        if (nodes.isEmpty()) {
            combo->setEnabled(false);
            check->setEnabled(false);
            check->setChecked(false);
        } else {
            combo->setCurrentIndex(combo->findData(LoadBalancerRow::AutoNode));
        }
    }
}

void ListNodeDelegate::_comboboxDestroyedSlot(QObject* comboBox)
{
    for (auto it = m_comboBoxes.begin(); it != m_comboBoxes.end(); ++it) {
        // By now the widget is no more than a QObject, so only its address is compared. If an
        // editor reopened for the same id has already replaced the entry, nothing matches and the
        // newer one stays.
        if (it.value() == comboBox) {
            // The adapter may still serve the row's check box: it is only
            // forgotten here.
            m_adapters.remove(it.key());
            m_comboBoxes.erase(it);
            return;
        }
    }
}

void ListNodeDelegate::_checkBoxDestroyedSlot(QObject* checkBox)
{
    for (auto it = m_checkBoxes.begin(); it != m_checkBoxes.end(); ++it) {
        // The adapter is left in its map, as the row's combo box may still use it.
        if (it.value() == checkBox) {
            m_checkBoxes.erase(it);
            return;
        }
    }
}

} // namespace Cpn
