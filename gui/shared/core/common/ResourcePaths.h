/*
 * Gives each resource path one shared name: the constants are inline, so all files that include
 * this header use the same QString objects. The compiler does not check that a path exists, and a
 * wrong one shows only at run time as a missing picture. ResourceCache builds its state and type
 * tables from these names, and its pixmapFromResource goes by the extension: ".svg" and ".svgh"
 * are rendered, anything else is loaded as an image. Changing an extension here therefore also
 * changes how the file is read.
 */
#ifndef CPN_RESOURCEPATHS_H
#define CPN_RESOURCEPATHS_H

// Names of the icons, graphics and images that GUI code loads from the
// compiled-in resource bundles, and one settings key. Code refers to these
// files through these names; only the style sheet and a few forms spell
// resource paths out. ICON_TYPE_PREFIX is a prefix, not a file: typePixmap
// appends a type name and ".png" to it.
//
// File naming: "--14", "--16" or "--32" before the extension is the design
// size in pixels; ".svgh" files are the GUI's SVG icons, ".svg" files are
// drawn by the SVG renderer, ".png" files are raster images.

#include <QString>

namespace Cpn {

// Application and maker graphics
inline const QString ICON_APP_32 = QStringLiteral(":/icons/app--32.svgh");
// Has no size in its name: pixmapFromResource takes the size of an SVG from its view box.
inline const QString GRAPHIC_LOGO = QStringLiteral(":/graphics/ostrelle.svg");
inline const QString GRAPHIC_LOGO_FULL = QStringLiteral(":/graphics/ostrelle_full.svg");

// Actions, buttons and tool bars
inline const QString ICON_CONNECT_14 = QStringLiteral(":/icons/connect--14.svgh");
inline const QString ICON_DISCONNECT_14 = QStringLiteral(":/icons/disconnect--14.svgh");
inline const QString ICON_IMPORT_14 = QStringLiteral(":/icons/import--14.svgh");
// The number follows the file's design size, not the group, so a 32 can stand among the 14s.
inline const QString ICON_CD_32 = QStringLiteral(":/icons/cd--32.svgh");
inline const QString ICON_CROSS_14 = QStringLiteral(":/icons/cross--14.svgh");
inline const QString ICON_CLEAN_14 = QStringLiteral(":/icons/clean--14.svgh");
inline const QString ICON_MAGN_GLASS_14 = QStringLiteral(":/icons/magn-glass--14.svgh");
inline const QString ICON_WARNING_14 = QStringLiteral(":/icons/warning--14.svgh");
inline const QString ICON_GENERATE_14 = QStringLiteral(":/icons/generate--14.svgh");
inline const QString ICON_WIRE_COLOR_16 = QStringLiteral(":/icons/wire-color--16.svgh");
inline const QString ICON_CURSOR_16 = QStringLiteral(":/icons/cursor--16.svgh");
inline const QString ICON_ADD_LINK_16 = QStringLiteral(":/icons/add-link--16.svgh");
inline const QString ICON_ADD_LINK_ANGLE_16 = QStringLiteral(":/icons/add-link-angle--16.svgh");
inline const QString ICON_ADD_LINK_ORTHO_16 = QStringLiteral(":/icons/add-link-ortho--16.svgh");
inline const QString ICON_LOAD_BALANCING_16 = QStringLiteral(":/icons/load-balancing--16.svgh");
inline const QString ICON_SNAPSHOTS_16 = QStringLiteral(":/icons/snapshots--16.svgh");
inline const QString ICON_LABELS_16 = QStringLiteral(":/icons/labels--16.svgh");
inline const QString ICON_GRID_16 = QStringLiteral(":/icons/grid--16.svgh");
inline const QString ICON_STATUS_16 = QStringLiteral(":/icons/status--16.svgh");
// The wrench comes in two sizes as separate files, this one and ICON_WRENCH_14; the number in the
// constant has to agree with the one in the path.
inline const QString ICON_WRENCH_16 = QStringLiteral(":/icons/wrench--16.svgh");
inline const QString ICON_NEW_FILE_14 = QStringLiteral(":/icons/new-file--14.svgh");
inline const QString ICON_SAVE_14 = QStringLiteral(":/icons/save--14.svgh");
inline const QString ICON_LAYOUT_16 = QStringLiteral(":/icons/layout--16.svgh");
inline const QString ICON_PRINT_14 = QStringLiteral(":/icons/print--14.svgh");
inline const QString ICON_SHUT_DOWN_14 = QStringLiteral(":/icons/shut-down--14.svgh");
inline const QString ICON_REMOTE_VIEWER_14 = QStringLiteral(":/icons/remote-viewer--14.svgh");
// Not the same file as GRAPHIC_IMMUTABLE. The first word of a name gives the directory: ICON_ is
// ":/icons", GRAPHIC_ is ":/graphics" and IMAGE_ is ":/images".
inline const QString ICON_IMMUTABLE_14 = QStringLiteral(":/icons/immutable--14.svgh");
inline const QString ICON_OPEN_FILE_14 = QStringLiteral(":/icons/open-file--14.svgh");
inline const QString ICON_PLAY_14 = QStringLiteral(":/icons/play--14.svgh");
inline const QString ICON_COG_14 = QStringLiteral(":/icons/cog--14.svgh");
inline const QString ICON_UNLOAD_14 = QStringLiteral(":/icons/unload--14.svgh");
inline const QString ICON_WRENCH_14 = QStringLiteral(":/icons/wrench--14.svgh");
inline const QString ICON_TRASH_14 = QStringLiteral(":/icons/trash--14.svgh");
inline const QString ICON_DUPLICATE_14 = QStringLiteral(":/icons/duplicate--14.svgh");
inline const QString ICON_EXPORT_14 = QStringLiteral(":/icons/export--14.svgh");
inline const QString ICON_ADD_FOLDER_14 = QStringLiteral(":/icons/add-folder--14.svgh");
inline const QString ICON_PLUS_14 = QStringLiteral(":/icons/plus--14.svgh");
inline const QString ICON_PENCIL_14 = QStringLiteral(":/icons/pencil--14.svgh");
inline const QString ICON_FILTER_14 = QStringLiteral(":/icons/filter--14.svgh");
inline const QString ICON_CLIPBOARD_16 = QStringLiteral(":/icons/clipboard--16.svgh");
inline const QString ICON_EXPAND_14 = QStringLiteral(":/icons/expand--14.svgh");
inline const QString ICON_COLLAPSE_14 = QStringLiteral(":/icons/collapse--14.svgh");
// The only PNG of the four arrows: pixmapFromResource loads this one as an image and renders the
// other three as SVG. Check the extension when copying one of these lines.
inline const QString ICON_ARROW_UP_14 = QStringLiteral(":/icons/arrow-up--14.png");
inline const QString ICON_ARROW_DOWN_14 = QStringLiteral(":/icons/arrow-down--14.svgh");
inline const QString ICON_ARROW_LEFT_14 = QStringLiteral(":/icons/arrow-left--14.svgh");
inline const QString ICON_ARROW_RIGHT_14 = QStringLiteral(":/icons/arrow-right--14.svgh");
inline const QString ICON_FULLSCREEN_ON_16 = QStringLiteral(":/icons/fullscreen-on--16.svgh");
inline const QString ICON_KEYBOARD_32 = QStringLiteral(":/icons/keyboard--32.svgh");
inline const QString ICON_PIN_OFF_16 = QStringLiteral(":/icons/pin-off--16.svgh");
inline const QString ICON_PIN_ON_16 = QStringLiteral(":/icons/pin-on--16.svgh");
inline const QString ICON_TICK_14 = QStringLiteral(":/icons/tick--14.svgh");

// Page, section and item icons
inline const QString ICON_SETTINGS_32 = QStringLiteral(":/icons/settings--32.svgh");
// The file is "cogs", not "cog", so this is not the larger size of ICON_COG_14.
inline const QString ICON_COGS_32 = QStringLiteral(":/icons/cogs--32.svgh");
inline const QString ICON_CLOCK_32 = QStringLiteral(":/icons/clock--32.svgh");
inline const QString ICON_REMOTE_VIEWER_32 = QStringLiteral(":/icons/remote-viewer--32.svgh");
inline const QString ICON_MESH_32 = QStringLiteral(":/icons/mesh--32.svgh");
inline const QString ICON_MASTER_32 = QStringLiteral(":/icons/master--32.svgh");
inline const QString ICON_NODE_32 = QStringLiteral(":/icons/node--32.svgh");
inline const QString ICON_LOCK_32 = QStringLiteral(":/icons/lock--32.svgh");
// This icon and the next two are raster images: enlarging them blurs them, while an SVG can be
// drawn afresh at any size.
inline const QString ICON_PERSISTENT_32 = QStringLiteral(":/icons/persistent--32.png");
// A PNG, although ICON_WARNING_14 is an SVG, so the two sizes of the warning icon are read in
// different ways.
inline const QString ICON_WARNING_32 = QStringLiteral(":/icons/warning--32.png");
inline const QString ICON_DOT_32 = QStringLiteral(":/icons/dot--32.png");

// List marks and status icons
inline const QString ICON_ERROR_14 = QStringLiteral(":/icons/error--14.svgh");
// Spelled "undefined", whereas the state graphic is GRAPHIC_UNDEFINE with the file "undefine.svg";
// the two are different pictures in different directories.
inline const QString ICON_UNDEFINED_14 = QStringLiteral(":/icons/undefined--14.svgh");
// The state table of ResourceCache does not use these 14 pixel icons; statePixmap(3) gives
// GRAPHIC_STARTED instead.
inline const QString ICON_STARTED_14 = QStringLiteral(":/icons/started--14.svgh");
inline const QString ICON_DEFINED_14 = QStringLiteral(":/icons/defined--14.svgh");
inline const QString ICON_PAUSED_14 = QStringLiteral(":/icons/paused--14.svgh");
inline const QString ICON_DEFINED_SAVED_14 = QStringLiteral(":/icons/defined-saved--14.svgh");
inline const QString ICON_HIBERNATE_14 = QStringLiteral(":/icons/hibernate--14.svgh");
inline const QString ICON_LOCK_14 = QStringLiteral(":/icons/lock--14.svgh");
inline const QString ICON_LINK_PARENT_14 = QStringLiteral(":/icons/link-parent--14.svgh");
inline const QString ICON_LINK_CHILD_14 = QStringLiteral(":/icons/link-child--14.svgh");
// The only ICON_ path that ends in ".svg"; pixmapFromResource treats it just like a ".svgh" file.
inline const QString ICON_LINKED_BASE = QStringLiteral(":/icons/linked_base.svgh");
// Resource paths are case-sensitive, so the capital C has to stay as it is in the bundle.
inline const QString ICON_UUID_CONFLICT = QStringLiteral(":/icons/uuidConflict.png");
// The single hyphen makes "-32" part of the plain file name here, unlike the "--32" size mark of
// the icons.
inline const QString IMAGE_BUSY_ANIMATION_32 = QStringLiteral(":/images/busy-animation-32.png");
inline const QString ICON_FOLDER_14 = QStringLiteral(":/icons/folder--14.svgh");
inline const QString ICON_TAR = QStringLiteral(":/icons/tar.png");
inline const QString IMAGE_DEFAULT_TOPOLOGY_THUMBNAIL = QStringLiteral(":/images/default-topology-thumbnail.png");

// Entry type icons (the type table of ResourceCache and its fallbacks)
inline const QString ICON_UNKNOWN_16 = QStringLiteral(":/icons/unknown--16.svgh");
// The type icon of "::Vsr::DomainEntry"; the name tells what the picture is, and the link to the
// entry type is made only in the type table.
inline const QString ICON_SCREEN_16 = QStringLiteral(":/icons/screen--16.svgh");
inline const QString ICON_SWITCH_16 = QStringLiteral(":/icons/switch--16.svgh");
// Stands for "::Vsr::HybridNetcardEntry" in the type table, while ICON_GLOBE_GATE_16 stands for
// "::Vsr::TopologyGateEntry".
inline const QString ICON_GLOBE_16 = QStringLiteral(":/icons/globe--16.svgh");
inline const QString ICON_HOTSPOT_16 = QStringLiteral(":/icons/hotspot--16.svgh");
inline const QString ICON_GLOBE_GATE_16 = QStringLiteral(":/icons/globe-gate--16.svgh");
inline const QString ICON_DATA_DIODE_16 = QStringLiteral(":/icons/data-diode--16.svgh");
// typePixmap tests whether the completed path exists, so an icon for a new type needs only a file
// with the right name, such as "type_xen.png" for "xen", and no constant here.
inline const QString ICON_TYPE_PREFIX = QStringLiteral(":/icons/type_");
// Lies under the prefix itself, so a type named "generic" leads to this file as well as the
// fallback does.
inline const QString ICON_TYPE_GENERIC = QStringLiteral(":/icons/type_generic.png");
// Stretched over the whole target, so this one file serves 16 pixel type icons and 64 pixel custom
// graphics. It is loaded as a plain QPixmap, without the SVG renderer, and so should stay a raster
// image.
inline const QString ICON_TEMPLATE_OVERLAY = QStringLiteral(":/icons/template_overlay.png");

// Entity graphics of the topology editor
inline const QString GRAPHIC_DOMAIN = QStringLiteral(":/graphics/domain.svg");
// Not used for type icons: a "::Vsr::SwitchEntry" gets ICON_SWITCH_16 from the type table.
inline const QString GRAPHIC_SWITCH = QStringLiteral(":/graphics/switch.svg");
inline const QString GRAPHIC_SWITCH_OVS = QStringLiteral(":/graphics/switch_ovs.svg");
// Several file names here mix upper and lower case, as in "hybridNetcard", "wifiAP" and
// "topologyGate"; the lookup is case-sensitive, so the spelling must be kept.
inline const QString GRAPHIC_HYBRID_NETCARD = QStringLiteral(":/graphics/hybridNetcard.svg");
inline const QString GRAPHIC_WIFI_AP = QStringLiteral(":/graphics/wifiAP.svg");
inline const QString GRAPHIC_TOPOLOGY_GATE = QStringLiteral(":/graphics/topologyGate.svg");
inline const QString GRAPHIC_DIODE = QStringLiteral(":/graphics/diode.svg");
// Also serves as the type icon of "::Vsr::WireEntry", where its pixmap has the size of its view
// box and not a fixed 16 pixels.
inline const QString GRAPHIC_WIRE = QStringLiteral(":/graphics/wire.svg");
// Also the state graphic for value 0. The fallback for an unknown type id is another file,
// ICON_UNKNOWN_16.
inline const QString GRAPHIC_UNKNOWN = QStringLiteral(":/graphics/unknown.svg");

// Entity state graphics (the state table of ResourceCache)
inline const QString GRAPHIC_UNDEFINE = QStringLiteral(":/graphics/undefine.svg");
// From here to GRAPHIC_PM_SUSPENDED the constants stand for states 2 to 7 in turn, so 4 is busy
// and 6 is suspended. The numbers are set in the state table, and moving lines here does not
// change them.
inline const QString GRAPHIC_STOPPED = QStringLiteral(":/graphics/stopped.svg");
inline const QString GRAPHIC_STARTED = QStringLiteral(":/graphics/started.svg");
inline const QString GRAPHIC_BUSY = QStringLiteral(":/graphics/busy.svg");
inline const QString GRAPHIC_PAUSED = QStringLiteral(":/graphics/paused.svg");
inline const QString GRAPHIC_SUSPENDED = QStringLiteral(":/graphics/suspended.svg");
inline const QString GRAPHIC_PM_SUSPENDED = QStringLiteral(":/graphics/pm_suspended.svg");
// Has no number in the state table, so neither statePixmap nor createStateSvgItem gives it for any
// state.
inline const QString GRAPHIC_SUSPENDED_UNDEFINE = QStringLiteral(":/graphics/suspended_undefine.svg");

// Decorations on entity graphics
inline const QString GRAPHIC_IMMUTABLE = QStringLiteral(":/graphics/immutable.svg");
inline const QString GRAPHIC_CAPTURE = QStringLiteral(":/graphics/capture.svg");
inline const QString GRAPHIC_REMOTE_VIEWER_ACTIVE = QStringLiteral(":/graphics/remote-viewer-active.svg");
// The only ".svgh" file under ":/graphics"; the extension is part of the path and cannot be
// assumed from the directory.
inline const QString GRAPHIC_USB_ACTIVE = QStringLiteral(":/graphics/usb-active.svgh");
inline const QString GRAPHIC_COMMUNICATING = QStringLiteral(":/graphics/communicating.svg");

// Settings key
inline const QString KEY_MOSAIC_TAB_ENABLED = QStringLiteral("MosaicTabEnabled");

} // namespace Cpn

#endif // CPN_RESOURCEPATHS_H
