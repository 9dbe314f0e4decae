// What the entity commands of the workspace may do with the current
// selection of a topology view area.
#ifndef CPN_AVAILABLEACTIONS_H
#define CPN_AVAILABLEACTIONS_H

#include <QMap>
#include <QPair>
#include <QString>

namespace Cpn
{

struct AvailableActions
{
    bool canDefine = false;
    bool canStart = false;
    bool canPause = false;
    bool canSave = false;
    bool canShutdown = false;
    bool canStop = false;
    bool canUndefine = false;
    bool canOpenRemoteDisplay = false;
    // Single entity only.
    bool canRedirectUsb = false;
    // With a single selected entity, renaming too.
    bool canShowProperties = false;
    bool canDelete = false;
    bool canDisplayCaptureJob = false;
    // Single entity only; the two companions follow it.
    bool canSnapshot = false;
    bool canSnapshotSecondary = false;
    bool canSnapshotTertiary = false;
    bool canShowMemoryDumps = false;
    bool canToggleImmutability = false;
    bool canCommitImmutableChanges = false;
    // Node name to (some selected entity can be defined there, all can);
    // filled only with canDefine.
    QMap<QString, QPair<bool, bool>> defineNodes;
    // The one selected entity; -1 for wires or several entities, 0 for an
    // empty selection.
    qlonglong singleEntityId = 0;
};

} // namespace Cpn

#endif // CPN_AVAILABLEACTIONS_H
