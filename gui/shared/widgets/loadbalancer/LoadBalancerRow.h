#ifndef CPN_LOADBALANCERROW_H
#define CPN_LOADBALANCERROW_H

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Cpn
{

// One entity's row of the load balancer. The processor and memory figures
// are kept whole (memory in MiB): a large entity is never shown or
// estimated smaller than it is.
struct LoadBalancerRow
{
    // The node values that name no node: the platform chooses, or none.
    static inline const QString AutoNode = QStringLiteral("Auto");
    static inline const QString NoNode = QStringLiteral("Not defined");

    QString shortName;
    QString toolTip;
    qlonglong id = 0;
    qint64 cpu = 0;
    qint64 memory = 0;
    bool defined = false;
    // AutoNode, NoNode, a node key, or the node a defined entity is on.
    QString node;
    QStringList supportedNodes;
    // 0 checked, 1 unchecked, 2 locked.
    int state = 0;
    QString information;
    QPixmap icon;
};

} // namespace Cpn

#endif // CPN_LOADBALANCERROW_H
