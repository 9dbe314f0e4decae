// The data of every console tab: the entity whose console the tab shows
// (also its connection id in the remote manager) and whether the console is
// shown elsewhere. In a topology's bar a detached tab is a placeholder for a
// console shown in a separate window; in a window's bar every tab is
// detached, its console belonging to a tab of the topology's bar.
#ifndef CPN_REMOTETABDATA_H
#define CPN_REMOTETABDATA_H

#include <QMetaType>

struct RemoteTabData
{
    qlonglong entityId = 0;
    bool detached = false;
};

Q_DECLARE_METATYPE(RemoteTabData)

#endif // CPN_REMOTETABDATA_H
