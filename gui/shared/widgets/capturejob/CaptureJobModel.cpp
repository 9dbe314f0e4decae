/*
 * Presents the captures of one entity as a flat table that keeps only an ordered list of capture
 * ids. All cell content is read from the entity at the moment a view asks for it, so nothing has
 * to be copied or kept in step. The entity's signals add, refresh and remove rows, and each
 * capture's own change signal refreshes its row. When the entity is destroyed the table empties
 * itself.
 */
#include "CaptureJobModel.h"

#include <ResourceCache.h>

#include <libvsrclient/Capture.h>
#include <libvsrclient/Formatting.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QDateTime>
#include <QIcon>
#include <QLocale>

namespace Cpn
{

namespace
{

// Turns milliseconds since the epoch into local time in the system locale's short format.
QString localDate(qlonglong milliseconds)
{
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime(),
                                      QLocale::ShortFormat);
}

} // namespace

CaptureJobModel::CaptureJobModel(QObject* entity, QObject* parent)
    : QAbstractTableModel(parent)
    , m_entity(qobject_cast<VsrClient::GenericEntity*>(entity))
{
    // A null pointer or an object of another type leaves the model empty and unconnected.
    if (!m_entity)
        return;
    connect(m_entity, &VsrClient::GenericEntity::captureJobUseInterface, this, &CaptureJobModel::_addCapture);
    connect(m_entity, &VsrClient::GenericEntity::captureJobReleasedInterface, this,
            &CaptureJobModel::_updateCapture);
    connect(m_entity, &VsrClient::GenericEntity::removeCaptureFiles, this, &CaptureJobModel::_removeCapture);
    connect(m_entity, &QObject::destroyed, this, &CaptureJobModel::_entityDestroyedSlot);
    const QList<int> ids = m_entity->captures().keys();
    // Captures that already exist take the same path as later ones, so they get their change
    // connection too.
    for (int id : ids)
        _addCapture(id);
}

QModelIndex CaptureJobModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent) || row >= m_captureIds.size())
        return QModelIndex();
    return createIndex(row, column, quintptr(m_captureIds.at(row)));
}

int CaptureJobModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows; without this test a view could take each cell for the parent of
    // another table.
    return parent.isValid() ? 0 : m_captureIds.size();
}

int CaptureJobModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

VsrClient::Capture* CaptureJobModel::_capture(const QModelIndex& index) const
{
    // An index kept from before a removal or reset may point past the end of the list. It gives
    // null here, and data() then answers with an empty variant.
    if (!index.isValid() || !m_entity || index.row() >= m_captureIds.size())
        return nullptr;
    return m_entity->capture(m_captureIds.at(index.row()));
}

// Expects a capture from _capture(), which returns one only while m_entity is set; that is why
// m_entity is used here unchecked.
QVariant CaptureJobModel::_display(VsrClient::Capture* capture, int column) const
{
    const Vsr::PcapInfo info = capture->pcapInfo();
    switch (column) {
    case InterfaceColumn: {
        // Interface id -1 is shown as "All". Any other id is looked up among the entity's plugs,
        // and an unknown one gives an empty cell.
        if (info.interfaceId == -1)
            return QObject::tr("All");
        const QMap<int, Vsr::Plug> plugs = m_entity->plugs();
        return plugs.contains(info.interfaceId) ? plugs.value(info.interfaceId).name : QString();
    }
    case CreationDateColumn:
        return localDate(info.creationDate);
    case EndDateColumn:
        // An end date of -1 gets a dash; formatted as a date it would read as a moment just before
        // 1970.
        return info.endDate == -1 ? QStringLiteral("-") : localDate(info.endDate);
    case TimeLimitColumn:
        return info.timeLimit;
    case PacketLimitColumn:
        return info.packetLimit;
    case FiltersColumn:
        return info.filter;
    case PacketCountColumn:
        return info.packetCount;
    case SizeColumn:
        return VsrClient::formatSize(info.size, 0, 1024);
    default:
        return QVariant();
    }
}

QVariant CaptureJobModel::data(const QModelIndex& index, int role) const
{
    VsrClient::Capture* capture = _capture(index);
    if (!capture)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return _display(capture, index.column());
    case Qt::DecorationRole:
        if (index.column() == InterfaceColumn && capture->isRunning())
            return iconFromResource(QStringLiteral(":/icons/started--14.svgh"));
        return QVariant();
    case RunningRole:
        return capture->isRunning();
    case CaptureIdRole:
        return m_captureIds.at(index.row());
    case FileNameRole:
        return capture->fileName();
    case CaptureRole:
        // Passed as a plain QObject pointer, so a receiver has to cast it back to the capture
        // type.
        return QVariant::fromValue<QObject*>(capture);
    default:
        return QVariant();
    }
}

QVariant CaptureJobModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case InterfaceColumn:
        return tr("Interface");
    case CreationDateColumn:
        return tr("Creation date");
    case EndDateColumn:
        return tr("End date");
    case TimeLimitColumn:
        return tr("Time limit");
    case PacketLimitColumn:
        return tr("Packet limit");
    case FiltersColumn:
        return tr("Filters");
    case PacketCountColumn:
        return tr("Packet count");
    case SizeColumn:
        return tr("Size");
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}

void CaptureJobModel::_addCapture(Ice::Int captureId)
{
    // New rows go to the end: with three captures listed, both bounds are 3. The list may change
    // only between the begin and end calls, or attached views lose track of their rows.
    beginInsertRows(QModelIndex(), m_captureIds.size(), m_captureIds.size());
    m_captureIds.append(captureId);
    endInsertRows();
    if (VsrClient::Capture* capture = m_entity ? m_entity->capture(captureId) : nullptr) {
        // The handler remembers the id and not the row, because rows shift. If the capture in row
        // 0 is removed, the one in row 2 moves to row 1, and its id still finds it.
        connect(capture, &VsrClient::Capture::pcapInfoChanged, this,
                [this, captureId](const Vsr::PcapInfo&) { _updateCapture(captureId); });
    }
}

void CaptureJobModel::_updateCapture(Ice::Int captureId)
{
    // Signals can name a capture that is not listed, for instance one already removed; they are
    // ignored.
    const int row = m_captureIds.indexOf(captureId);
    if (row < 0)
        return;
    // The empty role list means that every role may have changed, so the running icon is refreshed
    // along with the texts.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {});
}

void CaptureJobModel::_entityDestroyedSlot()
{
    // A reset drops all rows at once and makes views discard their indexes, so none of them leads
    // back to the destroyed entity.
    beginResetModel();
    m_captureIds.clear();
    endResetModel();
}

void CaptureJobModel::_removeCapture(Ice::Int removedCaptureId)
{
    const int row = m_captureIds.indexOf(removedCaptureId);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_captureIds.removeAt(row);
    endRemoveRows();
}

} // namespace Cpn
