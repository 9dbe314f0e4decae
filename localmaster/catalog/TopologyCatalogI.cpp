#include <localmaster/catalog/TopologyCatalogI.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/core/Platform.h>

#include <IceUtil/UUID.h>

#include <QBuffer>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QSet>
#include <QtMath>

namespace LocalMaster
{

namespace
{
// The status of a topology entry while it is being cloned.
const int BeingCloned = 5;

// The size of the pictures that the client makes after each save.
const int ScreenshotWidth = 225;
const int ScreenshotHeight = 140;

enum EntityKind : char { DomainKind = 'd', SwitchKind = 's', OtherKind = 'o' };

EntityKind kindOf(const Vsr::EntityEntryPtr& entry)
{
    if (Vsr::DomainEntryPtr::dynamicCast(entry)) {
        return DomainKind;
    }
    if (Vsr::SwitchEntryPtr::dynamicCast(entry)) {
        return SwitchKind;
    }
    return OtherKind;
}

QColor colourOf(EntityKind kind)
{
    switch (kind) {
    case DomainKind:
        return QColor(0x2a, 0x6f, 0x97);
    case SwitchKind:
        return QColor(0x2c, 0x99, 0x5e);
    case OtherKind:
        break;
    }
    return QColor(0xd9, 0x8c, 0x1f);
}

// All that the drawing of a topology shows: its number of wires and the
// kind of each entity in turn.
QByteArray sketchOf(const Vsr::TopologyEntryPtr& topology)
{
    QByteArray sketch;
    if (!topology) {
        return sketch;
    }
    sketch.reserve(static_cast<int>(topology->entities.size()) + 12);
    sketch.append(QByteArray::number(static_cast<qlonglong>(topology->wires.size()))).append(':');
    for (const auto& pair : topology->entities) {
        sketch.append(kindOf(pair.second));
    }
    return sketch;
}
} // namespace

TopologyCatalogI::TopologyCatalogI(CatalogStore* store) : CatalogServant<_Vsr_TopologyCatalog>(store)
{
    QObject::connect(store, &CatalogStore::jobStarted, this, &_Vsr_TopologyCatalog::cloneJobStarted);
    QObject::connect(store, &CatalogStore::entryRemoved, this, [this](Ice::Long entryId) {
        QMutexLocker locker(&_store->platform().mutex());
        _screenshots.remove(entryId);
        _drawings.remove(entryId);
    });
}

Vsr::TopologyEntryPtr TopologyCatalogI::getTopologyEntry(Ice::Long entryId, const Ice::Current& current)
{
    return Vsr::TopologyEntryPtr::dynamicCast(_store->readEntry(entryId, current));
}

QByteArray TopologyCatalogI::render(const Vsr::TopologyEntryPtr& topology)
{
    QImage image(ScreenshotWidth, ScreenshotHeight, QImage::Format_ARGB32);
    image.fill(QColor(0xf4, 0xf6, 0xf8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QList<QPointF> places;
    const int count = topology ? static_cast<int>(topology->entities.size()) : 0;
    const QPointF centre(ScreenshotWidth / 2.0, ScreenshotHeight / 2.0);
    for (int i = 0; i < count; ++i) {
        const qreal angle = 2 * M_PI * i / count;
        places.append(count == 1 ? centre : centre + QPointF(80 * qCos(angle), 45 * qSin(angle)));
    }
    // Wires join the entities in turn; the drawing only hints at them.
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
    const int wires = topology ? static_cast<int>(topology->wires.size()) : 0;
    for (int i = 0; i < wires && places.size() > 1; ++i) {
        painter.drawLine(places.at(i % places.size()), places.at((i + 1) % places.size()));
    }
    int i = 0;
    painter.setPen(Qt::NoPen);
    if (topology) {
        for (const auto& pair : topology->entities) {
            painter.setBrush(colourOf(kindOf(pair.second)));
            painter.drawRoundedRect(QRectF(places.at(i++) - QPointF(12, 10), QSizeF(24, 20)), 4, 4);
        }
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Korrin::ByteArray TopologyCatalogI::getScreenshot(Ice::Long entryId, const Ice::Current& current)
{
    const Vsr::TopologyEntryPtr entry = getTopologyEntry(entryId, current);
    if (!entry) {
        return Korrin::ByteArray();
    }
    // Drawing a picture costs milliseconds, and every client asks for every
    // topology's picture as it loads: one is drawn again only once the
    // topology has changed what it shows.
    const QByteArray sketch = sketchOf(entry);
    {
        QMutexLocker locker(&_store->platform().mutex());
        const auto stored = _screenshots.constFind(entryId);
        if (stored != _screenshots.constEnd()) {
            return stored.value();
        }
        const auto drawn = _drawings.constFind(entryId);
        if (drawn != _drawings.constEnd() && drawn->sketch == sketch) {
            return drawn->picture;
        }
    }
    const QByteArray picture = render(entry);
    QMutexLocker locker(&_store->platform().mutex());
    _drawings.insert(entryId, Drawing{ sketch, picture });
    return picture;
}

bool TopologyCatalogI::setScreenshot(Ice::Long entryId, const Korrin::ByteArray& screenshot,
                                     const Ice::Current& current)
{
    const Vsr::EntryPtr entry = _store->entry(entryId);
    if (!entry || !_store->may(current, entry, QStringLiteral(".updateentry"))) {
        return false;
    }
    // Only a picture that decodes as PNG is kept: the clients show it as is.
    if (screenshot.size() > MaxScreenshotSize || QImage::fromData(screenshot, "PNG").isNull()) {
        return false;
    }
    {
        QMutexLocker locker(&_store->platform().mutex());
        _screenshots.insert(entryId, screenshot);
    }
    emit screenshotUpdated(entryId);
    return true;
}

bool TopologyCatalogI::fixTopologyEntry(const Vsr::TopologyEntryPtr& entry, const Ice::Current& current)
{
    const Vsr::TopologyEntryPtr stored = entry ? Vsr::TopologyEntryPtr::dynamicCast(_store->entry(entry->id)) : nullptr;
    if (!stored || !_store->may(current, stored, QStringLiteral(".updateentry"))
        || _store->lockOf(stored->id) != Vsr::NOLOCK) {
        return false;
    }
    // Entities that no longer exist in the entity catalog, and second
    // entities with a UUID already used, leave the topology.
    EntryStore* entries = _store->platform().entries();
    QSet<QString> seen;
    for (auto it = stored->entities.begin(); it != stored->entities.end();) {
        const QString uuid = it->second ? it->second->uuid : QString();
        const bool known = it->second && entries && Vsr::EntityEntryPtr::dynamicCast(entries->entryByUuid(uuid));
        if (!known || seen.contains(uuid)) {
            stored->captures.remove(it->first);
            stored->memoryDumps.remove(it->first);
            it = stored->entities.erase(it);
        } else {
            seen.insert(uuid);
            ++it;
        }
    }
    // A topology sharing its UUID with another one gets a UUID of its own.
    for (const Vsr::EntryPtr& other : _store->allEntries()) {
        if (other->id != stored->id && other->uuid == stored->uuid) {
            stored->uuid = QString::fromStdString(IceUtil::generateUUID());
            break;
        }
    }
    // Repaired, the topology loads again.
    stored->status = 0;
    return _store->storeEntry(stored);
}

Ice::Int TopologyCatalogI::cloneTopology(Ice::Long entryId, Vsr::EntryCloneType, Vsr::EntityCloneJobFlags,
                                         const QString& name, const Ice::Current& current)
{
    const Vsr::EntryPtr source = _store->entry(entryId);
    if (!source) {
        throw Vsr::VsrError(QObject::tr("The topology to clone does not exist"));
    }
    if (!_store->may(current, source, QStringLiteral(".read"))) {
        throw Vsr::RightError(QObject::tr("You are not allowed to clone this topology"));
    }
    const QString cloneName = name.trimmed().isEmpty() ? source->name + QObject::tr(" cloned") : name;
    const Korrin::UserPtr owner = _store->platform().caller(current);
    // Several clones of one topology may run at once; it is marked as being
    // cloned until the last one ends.
    _store->holdStatus(entryId, BeingCloned);
    return _store->runJob(
        entryId, QObject::tr("Clone of %1").arg(source->name),
        [this, entryId, cloneName, owner] {
            const Vsr::EntryPtr made = _store->entry(entryId);
            if (!made) {
                return false;
            }
            made->uuid.clear();
            made->name = cloneName;
            made->createdOn = 0;
            made->status = 0;
            const Ice::Long id = _store->insertEntry(made, owner);
            QMutexLocker locker(&_store->platform().mutex());
            if (id != 0 && _screenshots.contains(entryId)) {
                _screenshots.insert(id, _screenshots.value(entryId));
            }
            return id != 0;
        },
        [this, entryId] { _store->releaseStatus(entryId, BeingCloned); });
}

} // namespace LocalMaster
