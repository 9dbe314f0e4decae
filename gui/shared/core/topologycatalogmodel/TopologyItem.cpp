/*
 * Combines a catalog entry with its open topology, if there is one, into the text, icon, tooltip
 * and flags of a row. Signals of the open topology all end in announce(), which emits updated()
 * with the entry's UUID so that the model can repaint the row. data() answers the roles that
 * depend on status or on the open topology and leaves the rest to EntryItem. The entry's status
 * decides between overlays, tooltip texts and whether the row can be edited.
 */
#include "TopologyItem.h"

#include "CapronaSession.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/UserManager.h>

#include <QIcon>
#include <QHash>
#include <QPainter>
#include <QPen>

namespace Cpn
{

namespace
{

// Side of the overlays drawn into the thumbnail's top corners.
const int OverlaySize = 32;

} // namespace

TopologyItem::TopologyItem(VsrClient::TopologyEntry* entry, VsrClient::Topology* topology, QObject* parent)
    : EntryItem(entry, parent)
{
    setTopology(topology);
}

TopologyItem::~TopologyItem() = default;

VsrClient::TopologyEntry* TopologyItem::topologyEntry() const
{
    return qobject_cast<VsrClient::TopologyEntry*>(entry());
}

VsrClient::Topology* TopologyItem::topology() const
{
    return _topology;
}

bool TopologyItem::isLoaded() const
{
    return _topology != nullptr;
}

bool TopologyItem::isNew() const
{
    return entry() && entry()->isNew();
}

QList<qlonglong> TopologyItem::connectedUsers() const
{
    return _topology ? _topology->connectedUsers() : QList<qlonglong>();
}

// The old topology is disconnected first; otherwise it would go on announcing this row, and
// setting the same topology twice would double the reactions. If the old one has been deleted, the
// guarded pointer is null and Qt has already removed its connections.
void TopologyItem::setTopology(VsrClient::Topology* topology)
{
    if (_topology) {
        disconnect(_topology, &VsrClient::Topology::connectedUserAdded, this, &TopologyItem::addConnectedUser);
        disconnect(_topology, &VsrClient::Topology::connectedUserRemoved, this,
                   &TopologyItem::removeConnectedUser);
        disconnect(_topology, &VsrClient::Topology::topologyChanged, this, &TopologyItem::topologyChangedSlot);
    }
    _topology = topology;
    if (_topology) {
        connect(_topology, &VsrClient::Topology::connectedUserAdded, this, &TopologyItem::addConnectedUser);
        connect(_topology, &VsrClient::Topology::connectedUserRemoved, this, &TopologyItem::removeConnectedUser);
        connect(_topology, &VsrClient::Topology::topologyChanged, this, &TopologyItem::topologyChangedSlot);
    }
    announce();
}

void TopologyItem::addConnectedUser(qlonglong)
{
    announce();
}

void TopologyItem::removeConnectedUser(qlonglong)
{
    announce();
}

void TopologyItem::topologyChangedSlot()
{
    announce();
}

void TopologyItem::announce()
{
    // Without a topology entry there is no row to report, so nothing is emitted.
    if (topologyEntry())
        emit updated(entryUuid());
}

Qt::ItemFlags TopologyItem::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = EntryItem::flags(index);
    // The status is read through data(), so a status of 4, for example, makes the row read-only
    // while it lasts.
    if (index.column() >= 0 && data(index.column(), StatusRole).toInt() != 0)
        result &= ~Qt::ItemIsEditable;
    return result;
}

QVariant TopologyItem::data(int column, int role) const
{
    VsrClient::TopologyEntry* entry = topologyEntry();
    // Without an underlying topology record all roles go to the base class, the status and UUID
    // roles included. The helpers called below rely on this check, since they use the entry
    // without testing it.
    if (!entry || !entry->topologyEntryPtr())
        return EntryItem::data(column, role);
    switch (role) {
    case Qt::DisplayRole:
        // Marks unsaved changes: "Lab" is shown as "Lab *".
        if (column == 0 && _topology && _topology->isModified())
            return QStringLiteral("%1 *").arg(entryName());
        break;
    case Qt::DecorationRole:
        if (column == 0)
            return QIcon(thumbnail());
        break;
    case Qt::ToolTipRole:
        return topologyToolTip();
    case StatusRole:
        return entry->status();
    case UuidRole:
        return entryUuid();
    default:
        break;
    }
    return EntryItem::data(column, role);
}

// Builds the picture anew for each request. QPixmap shares its data until it is written to, so
// painting on the result leaves the entry's own screenshot unchanged.
QPixmap TopologyItem::thumbnail() const
{
    VsrClient::TopologyEntry* entry = topologyEntry();
    QPixmap result = entry->screenshot();
    if (result.isNull())
        result = pixmapFromResource(IMAGE_DEFAULT_TOPOLOGY_THUMBNAIL);
    // A painter cannot work on a null pixmap; the caller then gets an empty icon.
    if (result.isNull())
        return result;

    QPainter painter(&result);
    if (entry->hasLinkParentDomain())
        painter.drawPixmap(QRect(0, 0, OverlaySize, OverlaySize), pixmapFromResource(ICON_LINK_PARENT_14));

    QString overlay;
    const int status = entry->status();
    // The first matching case wins. A status other than 0 hides the open and new markers. With
    // status 0, an open, persistent entry that is not new gets the persistent icon, other open or
    // new entries get the dot, and a closed entry that is not new gets none.
    if (status == 4 || status == 5) {
        overlay = ICON_LOCK_32;
    } else if (status >= 1 && status <= 3) {
        overlay = ICON_WARNING_32;
    } else if (status == 0) {
        const bool isNew = entry->isNew();
        if (entry->isPersistent() && !isNew && _topology)
            overlay = ICON_PERSISTENT_32;
        else if (isNew || _topology)
            overlay = ICON_DOT_32;
    }
    if (!overlay.isEmpty()) {
        // Right-aligned: on a pixmap 200 wide the overlay starts at x = 168.
        painter.drawPixmap(QRect(result.width() - OverlaySize, 0, OverlaySize, OverlaySize),
                           pixmapFromResource(overlay));
    }

    QPen pen(Qt::black);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int width = qMax(1, pen.width());
    // drawRect() covers the rectangle's size plus the pen width, so a 200 x 150 pixmap needs 199 x
    // 149 to keep the right and bottom edges visible.
    painter.drawRect(QRect(0, 0, result.width() - width, result.height() - width));
    painter.end();
    return result;
}

// A problem or busy status returns early, so connected users are listed just for rows without one.
// The caller must make sure that topologyEntry() is not null.
QString TopologyItem::topologyToolTip() const
{
    const QString base = toolTip();
    switch (topologyEntry()->status()) {
    case 1:
        return base + tr("\n <b>Problem:</b> Topology contains entity(ies) with UUID conflicts");
    case 2:
        return base + tr("\n <b>Problem:</b> Topology has an UUID conflict");
    case 3:
        return base + tr("\n <b>Problem:</b> Topology has an error to load");
    case 4:
    case 5:
        return base + tr("\n\n <b>Busy</b>");
    default:
        break;
    }

    const QList<qlonglong> users = connectedUsers();
    CapronaSession* session = CapronaSession::instance();
    if (users.isEmpty() || !session || !session->userManager())
        return base;
    Korrin::LongList ids;
    for (const qlonglong id : users)
        ids.append(id);
    const QStringList names = session->userManager()->userNames(ids);
    if (names.isEmpty())
        return base;

    // One part per user, with the number of the user's connections; in the
    // order of the first connection.
    QStringList distinct;
    QHash<QString, int> counts;
    // For the names admin, guest, admin this gives "admin (2), guest (1)": distinct keeps the
    // order, which the hash does not.
    for (const QString& name : names) {
        if (!counts.contains(name))
            distinct.append(name);
        ++counts[name];
    }
    QStringList parts;
    // Names are escaped because the tooltip is rich text. Passing both values to one arg() call
    // keeps a "%2" inside a name from being taken for a placeholder.
    for (const QString& name : distinct)
        parts.append(tr("%1 (%2)").arg(name.toHtmlEscaped(), QString::number(counts.value(name))));
    return tr("%1<br/><b>Users</b>:&nbsp;%2").arg(base, parts.join(QStringLiteral(", ")));
}

} // namespace Cpn
