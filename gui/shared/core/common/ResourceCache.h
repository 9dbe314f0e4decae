#ifndef CPN_RESOURCECACHE_H
#define CPN_RESOURCECACHE_H

// Process-wide lookups that turn resource paths, entity states and entry
// types into icons, pixmaps and SVG scene items, with the caches that make
// repeated lookups cheap. GUI thread only.
//
// SVG documents are drawn with LibrSvgRenderer (librsvg and cairo); scene
// items are LibrSvgItems sharing the cached renderer of their path.

#include <QIcon>
#include <QPixmap>
#include <QString>

class QGraphicsItem;

namespace VsrClient {
class CatalogItem;
class GenericEntity;
}

namespace Cpn {

class LibrSvgItem;
class LibrSvgRenderer;

// QIcon of the resource, built once per path and kept for the life of the
// process. A path that names nothing gives an icon that draws nothing.
QIcon iconFromResource(const QString &path);

// Pixmap of the resource at its natural size, kept in QPixmapCache under the
// path. ".svg" and ".svgh" files are rendered at scale 1 on a transparent
// pixmap; other files are loaded as images (null when unreadable).
QPixmap pixmapFromResource(const QString &path);

// Pixmap of the state graphic of an entity state (a Vsr::Status value);
// the undefined graphic for a state outside 0..7.
QPixmap statePixmap(int state);

// New scene item drawing the state graphic of a Vsr::Status value; a state
// outside 0..7 gives an item that draws nothing.
LibrSvgItem *createStateSvgItem(int state, QGraphicsItem *parent);

// Whether the Slice type id of an entry (e.g. "::Vsr::SwitchEntry") has a
// type icon of its own.
bool hasTypeIcon(const QString &typeId);

// Type icon of a Slice type id (the unknown-type icon when it has none),
// with the template overlay when isTemplate.
QPixmap typeIconPixmap(const QString &typeId, bool isTemplate);

// Raster icon of a plain type name such as a domain type ("kvm"); the
// generic icon when no file exists for it.
QPixmap typePixmap(const QString &type);

// The pixmap with the template overlay painted over its whole rectangle when
// isTemplate; painting happens on the copy, never on the caller's pixmap.
QPixmap addTemplateOverlay(QPixmap pixmap, bool isTemplate);

// Icon of a catalog item: an entity entry's custom graphic rendered once per
// resource key at 64 x 64 (scaled to the full width, top-aligned), else the
// type icon of its kind; the template overlay on template entries. A custom
// graphic the session's resource manager does not have (yet) gives the type
// icon and is tried again next time. Throws IceUtil::NullHandleException for
// an entity entry without data.
QPixmap entryPixmap(VsrClient::CatalogItem *item);

// Display name of a node: the platform monitor's name for it, else the
// node's own name.
QString nodeDisplayName(const QString &nodeName);

// Rich-text tool tip of a live entity: name, free and total plugs, node (by
// its display name when the platform monitor knows it), then the domain type,
// the switch mode and STP, or the access point's SSID and peer count.
QString entityToolTip(VsrClient::GenericEntity *entity);

// The renderer cache: several renderers may be cached under one key (a
// resource path or a custom graphic's resource key); the cache owns them and
// a lookup gives the one added last. cacheSvgRenderer makes the renderer of
// a file once (a file that cannot be read gets one that draws nothing).
LibrSvgRenderer *svgRenderer(const QString &path);
bool insertSvgRenderer(const QString &path, LibrSvgRenderer *renderer);
bool cacheSvgRenderer(const QString &path);
// Every renderer of the cache.
QList<LibrSvgRenderer *> svgRenderers();
LibrSvgItem *createSvgItem(const QString &path, QGraphicsItem *parent);
void clearSvgRenderers();

} // namespace Cpn

#endif // CPN_RESOURCECACHE_H
