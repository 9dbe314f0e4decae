/*
 * Answers a row's cells by role and column from the wrapped catalog item. data() picks the role
 * first: texts depend on the column, the icon belongs to column 0, and the other roles ignore the
 * column. It reads through the same accessors that other code can call, so both give the same
 * state. setData() goes the other way and passes edited text to the item's change functions. The
 * accessors use the stored pointer directly, so the item must not be null and must outlive these
 * calls.
 */
#include "EntryItem.h"

#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/Entry.h>

#include <QBrush>
#include <QFont>
#include <QIcon>

namespace Cpn
{

EntryItem::EntryItem(VsrClient::CatalogItem* entry, QObject* parent)
    : QObject(parent)
    , _entry(entry)
{
}

EntryItem::~EntryItem() = default;

int EntryItem::columnCount() const
{
    return 5;
}

// While synchronizing, a row can be selected but not dragged, dropped on or edited. Otherwise a
// lock withholds editing only: column 0 of a locked entry still takes drag and drop, and its
// column 1 is just selectable and enabled.
Qt::ItemFlags EntryItem::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (synchronizationStatus() == VsrClient::Synchronizing)
        return result;
    if (index.column() == 0)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (!isLocked())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant EntryItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (column) {
        case 0:
            return entryName();
        case 1:
            return entryShortName();
        case 2:
            return entryDescription();
        case 3:
            return entryTags();
        case 4:
            // The UUID is for display only: an editor asking with Qt::EditRole gets an invalid
            // value, and setData() refuses column 4.
            if (role == Qt::DisplayRole)
                return entryUuid();
            return QVariant();
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        // pixmap() is virtual, so a subclass supplies the icon by overriding it; the null pixmap
        // here gives an empty icon.
        if (column == 0)
            return QIcon(pixmap());
        return QVariant();
    case Qt::ToolTipRole:
        return toolTip();
    case Qt::FontRole: {
        // A font is always answered, so that a filter proxy can embolden
        // matching rows.
        QFont font;
        // Every status but Synchronized counts, so an entry still synchronizing is italic here and
        // light grey under Qt::ForegroundRole.
        if (synchronizationStatus() != VsrClient::Synchronized)
            font.setItalic(true);
        return font;
    }
    case Qt::ForegroundRole:
        if (synchronizationStatus() != VsrClient::Synchronized)
            return QBrush(Qt::lightGray);
        // An invalid value leaves the colour to the view.
        return QVariant();
    case EntryIdRole:
        return entryId();
    case LockedRole:
        return isLocked();
    case SavedStateRole:
        return hasSavedState();
    case KnownKindRole:
        return isKnownKind();
    case SynchronizationStatusRole:
        return synchronizationStatus();
    case SynchronizingRole:
        return isSynchronizing();
    case EntityRecordFlagRole:
        return entityRecordFlag();
    case LinkedClonesRole:
        return hasLinkedClones();
    case LinkedCloneRole:
        return isLinkedClone();
    default:
        return QVariant();
    }
}

bool EntryItem::setData(int column, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    switch (column) {
    case 0:
        return _entry->changeName(text);
    case 1:
        return _entry->changeShortName(text);
    case 2:
        return _entry->changeDescription(text);
    case 3:
        return _entry->changeTags(text);
    default:
        return false;
    }
}

QPixmap EntryItem::pixmap() const
{
    return QPixmap();
}

VsrClient::CatalogItem* EntryItem::entry() const
{
    return _entry;
}

qlonglong EntryItem::entryId() const
{
    return _entry->id();
}

QString EntryItem::entryName() const
{
    return _entry->name();
}

QString EntryItem::entryShortName() const
{
    return _entry->shortName();
}

QString EntryItem::entryDescription() const
{
    return _entry->description();
}

QString EntryItem::entryTags() const
{
    return _entry->tagsString();
}

QString EntryItem::entryUuid() const
{
    // Only an Entry carries a UUID here; for another kind of item the cast yields null and the
    // text is empty.
    const auto* entry = qobject_cast<const VsrClient::Entry*>(_entry);
    return entry ? entry->uuid() : QString();
}

bool EntryItem::isLocked() const
{
    return _entry->isLocked();
}

bool EntryItem::hasSavedState() const
{
    return _entry->hasSaveState();
}

bool EntryItem::isKnownKind() const
{
    return _entry->isKnownKind();
}

int EntryItem::synchronizationStatus() const
{
    return _entry->synchronizationStatus();
}

bool EntryItem::isSynchronizing() const
{
    return _entry->isSynchronizing();
}

// Answers whether duplication of the item is blocked.
bool EntryItem::entityRecordFlag() const
{
    return _entry->isDuplicationBlocked();
}

bool EntryItem::hasLinkedClones() const
{
    return _entry->hasLinkedDomains();
}

bool EntryItem::isLinkedClone() const
{
    return _entry->isLinkedDomain();
}

QString EntryItem::toolTip() const
{
    const QString shortName = entryShortName();
    // A short name takes the place of the name: "server-01" with the short name "web" shows web,
    // and with an empty one server-01. Each line is filled in before it is appended, so a "%1"
    // inside a value stays plain text.
    QString text = tr("<b>Name:&nbsp;</b><i>%1</i>")
                       .arg((shortName.isEmpty() ? entryName() : shortName).toHtmlEscaped());
    const QString description = entryDescription();
    if (!description.isEmpty())
        text += tr("<br/><b>Description:&nbsp;</b><i>%1</i>").arg(description.toHtmlEscaped());
    const QString tags = entryTags();
    if (!tags.isEmpty())
        text += tr("<br/><b>Tags:&nbsp;</b><i>%1</i>").arg(tags.toHtmlEscaped());
    return text;
}

} // namespace Cpn
