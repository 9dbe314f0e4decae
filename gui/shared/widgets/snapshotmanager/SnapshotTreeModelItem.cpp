/*
 * Serves the three columns from the stored record, and a bold font for the whole row while the
 * item is current. Everything else is left to TreeModelItem::data.
 */
#include "SnapshotTreeModelItem.h"

#include <QDateTime>
#include <QFont>

namespace Cpn
{

SnapshotTreeModelItem::SnapshotTreeModelItem(const Vsr::Snapshot& snapshot, bool current, int columnCount,
                                             QObject* parent)
    : TreeModelItem(columnCount, parent)
    , m_snapshot(snapshot)
    , m_current(current)
{
}

SnapshotTreeModelItem::~SnapshotTreeModelItem() = default;

Vsr::Snapshot SnapshotTreeModelItem::snapshot() const
{
    return m_snapshot;
}

bool SnapshotTreeModelItem::isCurrent() const
{
    return m_current;
}

// Changes only the flag and notifies nobody; SnapshotTreeModel::setCurrentItem emits the
// dataChanged that makes views repaint the row.
void SnapshotTreeModelItem::setCurrent(bool current)
{
    m_current = current;
}

// "86400" gives "02/01/1970-00:00:00" where local time is UTC. "4294967296" is one past the
// largest value toUInt accepts, so it shows the epoch, as an empty text does.
QString SnapshotTreeModelItem::creationDateText(const QString& creationTime)
{
    bool ok = false;
    uint seconds = creationTime.toUInt(&ok);
    if (!ok)
        seconds = 0;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::LocalTime)
        .toString(QStringLiteral("dd/MM/yyyy-hh:mm:ss"));
}

QVariant SnapshotTreeModelItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (column) {
        case 0:
            return m_snapshot.name;
        case 1:
            return creationDateText(m_snapshot.creationDate);
        case 2:
            return m_snapshot.description;
        default:
            break;
        }
    } else if (role == Qt::FontRole && m_current) {
        QFont font;
        font.setWeight(QFont::Bold);
        return font;
    }
    return TreeModelItem::data(column, role);
}

} // namespace Cpn
