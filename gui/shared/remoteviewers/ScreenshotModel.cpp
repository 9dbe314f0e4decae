/*
 * Keeps consoles as table rows in the order they were added. m_ids gives that order, while m_infos
 * and m_images are keyed by connection id, so removing a row leaves the data of the others
 * untouched. A new picture comes in through screenshotChange(), is stored by setData() and
 * announced with dataChanged. When the scene then reads RoleImage, data() hands the picture to the
 * provider and returns the URL under which to fetch it.
 */
#include "ScreenshotModel.h"

#include "RemoteManager.h"
#include "ScreenshotModelProvider.h"

#include <QDateTime>

namespace RemoteAccess
{

ScreenshotModel::ScreenshotModel(const QString& topologyUuid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_provider(new ScreenshotModelProvider)
    , m_topologyUuid(topologyUuid)
{ }

ScreenshotModel::~ScreenshotModel() = default;

int ScreenshotModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ids.size();
}

int ScreenshotModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ScreenshotModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return QVariant();
    const qlonglong id = m_ids.at(index.row());
    const Vsr::RemoteDisplayInfo info = m_infos.value(id);
    switch (role) {
    case Qt::DisplayRole:
        return info.host + QStringLiteral(":") + QString::number(info.port) + QStringLiteral(" id:")
               + QString::number(id);
    case Qt::DecorationRole: {
        const QImage image = m_images.value(id);
        if (image.isNull())
            return QVariant();
        // The aspect ratio is given up: a 1920 x 1080 picture becomes 200 x 200.
        return image.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    case RoleInformation: {
        RemoteManager* manager = RemoteManager::instance();
        return manager ? manager->name(id) : QString();
    }
    case RoleImage: {
        QImage image = m_images.value(id);
        // Until the first screenshot arrives the scene gets a black square, whereas DecorationRole
        // gives an empty value.
        if (image.isNull()) {
            image = QImage(200, 200, QImage::Format_ARGB32);
            image.fill(Qt::black);
        }
        // Reading this role has a side effect: the provider holds a single image, so it must
        // receive this row's picture before the URL is returned.
        m_provider->setImage(image);
        // Qt Quick caches pictures by URL, so the time, to the second, is added to make a later
        // read fetch the new picture.
        return QStringLiteral("image://modelProvider/row%1/%2/%3")
            .arg(m_topologyUuid)
            .arg(index.row())
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy:hh.mm.ss")));
    }
    case RoleId:
        return id;
    default:
        return QVariant();
    }
}

bool ScreenshotModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The column plays no part: a picture set through a cell of the row is stored for the whole
    // console.
    if (index.isValid() && index.row() < m_ids.size() && role == Qt::DecorationRole) {
        m_images.insert(m_ids.at(index.row()), value.value<QImage>());
        Q_EMIT dataChanged(index, index);
    }
    return true;
}

QHash<int, QByteArray> ScreenshotModel::roleNames() const
{
    return {
        {RoleInformation, QByteArrayLiteral("roleInformation")},
        {RoleImage, QByteArrayLiteral("roleImage")},
        {RoleId, QByteArrayLiteral("roleId")},
    };
}

void ScreenshotModel::addView(qlonglong id, const Vsr::RemoteDisplayInfo& info)
{
    // Views must be told before m_ids grows; with three rows present, the new one is announced as
    // row 3.
    beginInsertRows(QModelIndex(), m_ids.size(), m_ids.size());
    m_ids.append(id);
    m_infos.insert(id, info);
    endInsertRows();
}

ScreenshotModelProvider* ScreenshotModel::imageProvider() const
{
    return m_provider;
}

void ScreenshotModel::screenshotChange(qlonglong id, QImage image)
{
    // An id without a row is dropped here, so m_images gains no entry for it.
    const int row = m_ids.indexOf(id);
    if (row == -1)
        return;
    setData(index(row, 0), image, Qt::DecorationRole);
}

void ScreenshotModel::removeView(qlonglong id)
{
    const int row = m_ids.indexOf(id);
    if (!m_infos.contains(id) || row == -1)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_ids.removeAt(row);
    m_infos.remove(id);
    m_images.remove(id);
    endRemoveRows();
}

} // namespace RemoteAccess
