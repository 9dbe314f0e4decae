/*
 * Keeps a list of resource keys in step with a resource manager and serves it to views, with
 * pictures fetched on demand. Keys are sorted once, ignoring case, when the model is built; the
 * two slots then append or remove single rows as the manager reports changes.
 */
#include "GraphicModel.h"

#include <CapronaSession.h>

#include <libvsrclient/ResourceManager.h>

#include <algorithm>

namespace Cpn
{

// Without a session the manager is null and the list stays empty.
GraphicModel::GraphicModel(QObject* parent)
    : GraphicModel(CapronaSession::instance() ? CapronaSession::instance()->resourceManager() : nullptr, parent)
{
}

GraphicModel::GraphicModel(VsrClient::ResourceManager* manager, QObject* parent)
    : QAbstractListModel(parent), _manager(manager)
{
    if (!manager)
        return;
    const QSet<QString> keys = manager->resourceKeys();
    _keys = QStringList(keys.cbegin(), keys.cend());
    std::sort(_keys.begin(), _keys.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    connect(manager, &VsrClient::ResourceManager::resourceAdded, this, &GraphicModel::_resourceAddedSlot);
    connect(manager, &VsrClient::ResourceManager::resourceDeleted, this, &GraphicModel::_resourceDeletedSlot);
}

GraphicModel::~GraphicModel() = default;

int GraphicModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _keys.size();
}

QVariant GraphicModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _keys.size())
        return QVariant();
    const QString& key = _keys.at(index.row());
    if (role == Qt::DisplayRole)
        return key;
    // _manager is a guarded pointer: once the manager is destroyed, the keys remain listed but
    // have no picture.
    if (role == Qt::DecorationRole && _manager)
        return _manager->resourcePixmap(key);
    return QVariant();
}

int GraphicModel::rowOf(const QString& key) const
{
    return _keys.indexOf(key);
}

void GraphicModel::_resourceAddedSlot(QString key)
{
    // Added at the end, not in sorted place, so existing rows keep their numbers.
    const int row = _keys.size();
    beginInsertRows(QModelIndex(), row, row);
    _keys.append(key);
    endInsertRows();
}

void GraphicModel::_resourceDeletedSlot(QString key)
{
    const int row = _keys.indexOf(key);
    // An unknown key must not open a removal, as row -1 is not valid for beginRemoveRows().
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    _keys.removeAt(row);
    endRemoveRows();
}

} // namespace Cpn
