/*
 * Resolves paths, state numbers, Slice type ids and live entities to pictures and tool tip text.
 * Fixed tables turn a state or a type id into a path. The path then goes either through
 * pixmapFromResource, which keeps flat pixmaps in QPixmapCache, or through createSvgItem, whose
 * scene items share one renderer for each path. Icons and rendered custom graphics have caches of
 * their own that this code never empties. The caches are plain statics without locks, filled on
 * first use.
 */
#include "ResourceCache.h"

#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "ResourcePaths.h"

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/WifiAPEntity.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>

#include <IceUtil/Exception.h>

#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <QPainter>
#include <QPixmapCache>

namespace Cpn {

namespace {

// Entity state (Vsr::Status value) -> state graphic.
const QHash<int, QString> &stateGraphicTable()
{
    // There is no entry for other values; each caller picks its own fallback, the undefined
    // graphic in statePixmap and an empty item in createStateSvgItem.
    static const QHash<int, QString> table = {
        {0, GRAPHIC_UNKNOWN},   {1, GRAPHIC_UNDEFINE}, {2, GRAPHIC_STOPPED},   {3, GRAPHIC_STARTED},
        {4, GRAPHIC_BUSY},      {5, GRAPHIC_PAUSED},   {6, GRAPHIC_SUSPENDED}, {7, GRAPHIC_PM_SUSPENDED},
    };
    return table;
}

// Slice type id of an entry -> type icon. The wire has its SVG graphic.
const QHash<QString, QString> &typeIconTable()
{
    // The keys must match the text of ice_id() exactly, leading colons included, because
    // entryPixmap looks that text up here.
    static const QHash<QString, QString> table = {
        {QStringLiteral("::Vsr::DomainEntry"), ICON_SCREEN_16},
        {QStringLiteral("::Vsr::SwitchEntry"), ICON_SWITCH_16},
        {QStringLiteral("::Vsr::HybridNetcardEntry"), ICON_GLOBE_16},
        {QStringLiteral("::Vsr::WifiAPEntry"), ICON_HOTSPOT_16},
        {QStringLiteral("::Vsr::TopologyGateEntry"), ICON_GLOBE_GATE_16},
        {QStringLiteral("::Vsr::WireEntry"), GRAPHIC_WIRE},
        {QStringLiteral("::Vsr::DiodeEntry"), ICON_DATA_DIODE_16},
    };
    return table;
}

QHash<QString, QIcon> &iconCache()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

// Owns the renderers it holds: those still cached when the program ends
// go with it.
struct SvgRendererCache
{
    // clearSvgRenderers empties the hash after deleting, so this deletes only what was cached
    // since.
    ~SvgRendererCache() { qDeleteAll(renderers); }
    QMultiHash<QString, LibrSvgRenderer *> renderers;
};

QMultiHash<QString, LibrSvgRenderer *> &svgRendererCache()
{
    static SvgRendererCache cache;
    return cache.renderers;
}

} // namespace

QIcon iconFromResource(const QString &path)
{
    QHash<QString, QIcon> &cache = iconCache();
    auto it = cache.find(path);
    // The icon is stored even when the path names nothing, so a wrong path is also built only
    // once.
    if (it == cache.end())
        it = cache.insert(path, QIcon(path));
    return it.value();
}

QPixmap pixmapFromResource(const QString &path)
{
    QPixmap pixmap;
    // QPixmapCache may drop entries when it is full; a dropped pixmap is simply made again below.
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;

    if (path.endsWith(QLatin1String(".svg")) || path.endsWith(QLatin1String(".svgh"))) {
        LibrSvgRenderer renderer(path);
        const QRectF viewBox = renderer.viewBox();
        if (!viewBox.isEmpty()) {
            // The size is rounded to whole pixels: a view box of 15.6 by 16 gives a pixmap of 16
            // by 16.
            pixmap = QPixmap(viewBox.size().toSize());
            // A new QPixmap holds undefined pixels, so it must be filled before anything is drawn
            // on it.
            pixmap.fill(Qt::transparent);
            // The painter ends with this block, before the pixmap is copied into the cache.
            QPainter painter(&pixmap);
            renderer.render(&painter, viewBox, viewBox, true);
        }
    } else {
        pixmap.load(path);
    }
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QPixmap statePixmap(int state)
{
    return pixmapFromResource(stateGraphicTable().value(state, GRAPHIC_UNDEFINE));
}

LibrSvgItem *createStateSvgItem(int state, QGraphicsItem *parent)
{
    // Looked up without a default, unlike in statePixmap: state 9 gives an empty path and so an
    // item that is given no renderer.
    const QString path = stateGraphicTable().value(state);
    if (path.isEmpty())
        return new LibrSvgItem(parent);
    return createSvgItem(path, parent);
}

bool hasTypeIcon(const QString &typeId)
{
    return typeIconTable().contains(typeId);
}

// An empty type id, which entryPixmap passes for an item that is not an entity entry, is not in
// the table and gives the unknown-type icon.
QPixmap typeIconPixmap(const QString &typeId, bool isTemplate)
{
    return addTemplateOverlay(pixmapFromResource(typeIconTable().value(typeId, ICON_UNKNOWN_16)),
                              isTemplate);
}

QPixmap typePixmap(const QString &type)
{
    // "kvm" becomes ":/icons/type_kvm.png"; QFile::exists can test such paths because Qt serves
    // resources as files.
    QString path = ICON_TYPE_PREFIX + type + QLatin1String(".png");
    if (!QFile::exists(path))
        path = ICON_TYPE_GENERIC;
    return QPixmap(path);
}

QPixmap addTemplateOverlay(QPixmap pixmap, bool isTemplate)
{
    if (isTemplate && !pixmap.isNull()) {
        const QPixmap overlay(ICON_TEMPLATE_OVERLAY);
        // Opening a painter detaches the pixmap from the data it shares with a cached one, so the
        // cached pixmap stays without the overlay.
        QPainter painter(&pixmap);
        painter.drawPixmap(pixmap.rect(), overlay, overlay.rect());
    }
    return pixmap;
}

QPixmap entryPixmap(VsrClient::CatalogItem *item)
{
    // Holds the graphics without the overlay, which is added after the lookup, so a template and a
    // plain entry with the same key share one rendering. Entries are never removed: a key keeps
    // its first rendering until the program ends.
    static QHash<QString, QPixmap> entryPixmapCache;
    QString key;
    QString typeId;
    bool isTemplate = false;
    if (auto *entry = qobject_cast<VsrClient::EntityEntry *>(item)) {
        key = entry->graphic();
        isTemplate = entry->isTemplate();
        const Vsr::EntryPtr data = entry->entryPtr();
        // Checked before the key is used, so an entry without data throws even when its custom
        // graphic is already cached.
        if (!data)
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        typeId = QString::fromUtf8(data->ice_id().c_str());
    }
    if (key.isEmpty())
        return typeIconPixmap(typeId, isTemplate);

    auto cached = entryPixmapCache.constFind(key);
    if (cached == entryPixmapCache.constEnd()) {
        VsrClient::Session *session = VsrClient::Session::instance();
        VsrClient::ResourceManager *resources = session ? session->resourceManager() : nullptr;
        const QByteArray svg = resources ? resources->resourceSvg(key) : QByteArray();
        if (svg.isEmpty())
            return typeIconPixmap(typeId, isTemplate);
        LibrSvgRenderer renderer(svg);
        const QRectF viewBox = renderer.viewBox();
        // An invalid document also leaves the cache untouched. The width must be above 0 because
        // it is the divisor in the target height below.
        if (!renderer.isValid() || viewBox.width() <= 0)
            return typeIconPixmap(typeId, isTemplate);
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // A view box of 200 by 100 is drawn 64 wide and 64 * 100 / 200 = 32 high, which leaves the
        // lower half of the pixmap transparent.
        renderer.render(&painter, viewBox, QRectF(0, 0, 64, 64 * viewBox.height() / viewBox.width()), false);
        // Painting has to be over before the pixmap is copied into the cache.
        painter.end();
        cached = entryPixmapCache.insert(key, pixmap);
    }
    return addTemplateOverlay(cached.value(), isTemplate);
}

// Only looks up: a path that is not cached gives null, and no renderer is made for it.
LibrSvgRenderer *svgRenderer(const QString &path)
{
    return svgRendererCache().value(path, nullptr);
}

// Adds beside the renderers already under the key and replaces none. The cache deletes each
// pointer it holds, so the same renderer must not be inserted twice, not even under two keys.
bool insertSvgRenderer(const QString &path, LibrSvgRenderer *renderer)
{
    svgRendererCache().insert(path, renderer);
    return true;
}

// Returns true only when this call made the renderer, false when the path already had one.
bool cacheSvgRenderer(const QString &path)
{
    if (svgRendererCache().contains(path))
        return false;
    return insertSvgRenderer(path, new LibrSvgRenderer(path));
}

QList<LibrSvgRenderer *> svgRenderers()
{
    return svgRendererCache().values();
}

LibrSvgItem *createSvgItem(const QString &path, QGraphicsItem *parent)
{
    // Must come before the lookup below, which would otherwise give null for a path used for the
    // first time.
    cacheSvgRenderer(path);
    auto *item = new LibrSvgItem(parent);
    item->setRenderer(svgRenderer(path));
    return item;
}

void clearSvgRenderers()
{
    QMultiHash<QString, LibrSvgRenderer *> &cache = svgRendererCache();
    // qDeleteAll leaves the dangling pointers in the hash; without the clear that follows, the
    // next lookup would return one. Pointers that svgRenderer gave out earlier are invalid from
    // here on.
    qDeleteAll(cache);
    cache.clear();
}

QString nodeDisplayName(const QString &nodeName)
{
    VsrClient::Session *session = VsrClient::Session::instance();
    VsrClient::PlatformMonitor *monitor = session ? session->platformMonitor() : nullptr;
    // A missing session, monitor or node record each ends as null here and falls through to the
    // node's own name.
    if (VsrClient::NodeInformation *information = monitor ? monitor->nodeInformation(nodeName) : nullptr)
        return information->name();
    return nodeName;
}

// The entity must not be null. Each line is formatted by itself and then appended, so a "%1"
// inside an entity's name is not taken for a placeholder of a later line.
QString entityToolTip(VsrClient::GenericEntity *entity)
{
    // Every text that comes from the platform is escaped: it is shown as
    // rich text.
    QString toolTip = QObject::tr("<b>Name:&nbsp;</b><i>%1</i>").arg(entity->name().toHtmlEscaped());
    toolTip += QObject::tr("<br/><b>Available plugs:&nbsp;</b><i>%1/%2</i>")
                   .arg(entity->availablePlugs().size())
                   .arg(entity->plugs().size());

    const QString nodeName = entity->nodeName();
    if (!nodeName.isEmpty())
        toolTip += QObject::tr("<br/><b>Node:&nbsp;</b><i>%1</i>").arg(nodeDisplayName(nodeName).toHtmlEscaped());

    if (qobject_cast<VsrClient::DomainEntity *>(entity)) {
        // The entry is cast separately from the entity; if it is missing or of another kind, its
        // lines are left out and the rest of the tool tip stands.
        if (auto *entry = qobject_cast<VsrClient::DomainEntry *>(entity->entry()))
            toolTip += QObject::tr("<br/><b>Type:&nbsp;</b><i>%1</i>").arg(entry->domainType().toHtmlEscaped());
    } else if (qobject_cast<VsrClient::SwitchEntity *>(entity)) {
        if (auto *entry = qobject_cast<VsrClient::SwitchEntry *>(entity->entry())) {
            toolTip += QObject::tr("<br/><b>Mode:&nbsp;</b><i>%1</i>")
                           .arg(entry->useAsHub() ? QObject::tr("Hub") : QObject::tr("Switch"));
            toolTip += QObject::tr("<br/><b>STP:&nbsp;</b><i>%1</i>")
                           .arg(entry->stpEnabled() ? QObject::tr("Enabled") : QObject::tr("Disabled"));
        }
    } else if (auto *accessPoint = qobject_cast<VsrClient::WifiAPEntity *>(entity)) {
        toolTip += QObject::tr("<br/><b>SSID:&nbsp;</b><i>%1</i>").arg(accessPoint->ssid().toHtmlEscaped());
        toolTip += QObject::tr("<br/><b>Connected peers:&nbsp;</b><i>%1</i>").arg(accessPoint->connectedPeers().size());
    }
    return toolTip;
}

} // namespace Cpn
