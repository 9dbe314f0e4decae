/*
 * Keeps a cached list of names that is gathered lazily. Signals of the source only set a dirty
 * flag, so a burst of changes costs one walk of the tree, made when rowCount() or data() is next
 * called. Both check the flag before they look at the list, so the bounds test in data() uses the
 * fresh count.
 */
#include "TreeCompleterModel.h"

namespace Cpn
{

TreeCompleterModel::TreeCompleterModel(QAbstractItemModel* source, QObject* parent)
    : QStringListModel(parent)
    , _source(source)
{
    if (!_source)
        return;
    const auto markDirty = [this] { _dirty = true; };
    connect(_source, &QAbstractItemModel::dataChanged, this, markDirty);
    connect(_source, &QAbstractItemModel::rowsInserted, this, markDirty);
    connect(_source, &QAbstractItemModel::rowsRemoved, this, markDirty);
    connect(_source, &QAbstractItemModel::modelReset, this, markDirty);
}

TreeCompleterModel::~TreeCompleterModel() = default;

int TreeCompleterModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    if (_dirty)
        rebuild();
    return _names.count();
}

int TreeCompleterModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant TreeCompleterModel::data(const QModelIndex& index, int role) const
{
    if (_dirty)
        rebuild();
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= _names.count())
        return QVariant();
    return _names.at(index.row());
}

void TreeCompleterModel::rebuild() const
{
    // Cleared ahead of the early returns, so while the source has no row the old names are served
    // without another attempt until the source signals a change.
    _dirty = false;
    if (!_source)
        return;
    const QModelIndex top = _source->index(0, 0, QModelIndex());
    if (!top.isValid())
        return;
    _names.clear();
    collectNames(top);
    _names.removeDuplicates();
}

void TreeCompleterModel::collectNames(const QModelIndex& index) const
{
    const int rows = _source->rowCount(index);
    for (int i = 0; i < rows; ++i) {
        const QModelIndex child = _source->index(i, 0, index);
        _names.append(child.data(Qt::DisplayRole).toString());
        const QString tags = _source->index(i, 3, index).data(Qt::DisplayRole).toString();
        // A child named web with the tags "a,b" adds web, a and b before its own children are
        // walked.
        _names.append(tags.split(QLatin1Char(',')));
        collectNames(child);
    }
}

} // namespace Cpn
