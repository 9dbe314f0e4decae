// The membership of one switch port in the VLAN being edited.
#ifndef CPN_PORTSTATE_H
#define CPN_PORTSTATE_H

namespace Cpn
{

struct PortState
{
    enum State
    {
        None = 0,
        Tagged = 1,
        Untagged = 2
    };

    int port = 0;
    int state = None;
};

} // namespace Cpn

#endif // CPN_PORTSTATE_H
