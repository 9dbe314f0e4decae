// One VLAN of a switch as its editors keep it: id, name, description and
// its member ports, each tagged or untagged.
#ifndef CPN_VLANRECORD_H
#define CPN_VLANRECORD_H

#include <QList>
#include <QString>

namespace Cpn
{

struct VlanPort
{
    int port = 0;
    bool tagged = false;
};

struct VlanRecord
{
    QString name;
    int id = 0;
    QString description;
    QList<VlanPort> ports;
};

} // namespace Cpn

#endif // CPN_VLANRECORD_H
