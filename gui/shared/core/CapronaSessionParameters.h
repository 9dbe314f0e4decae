// What a GUI session is built from and keeps: the logged-in session helper
// (one strong reference), the client-library session and the topology
// administrator. A copyable value; it travels in the loader's signal.
#ifndef CPN_CAPRONASESSIONPARAMETERS_H
#define CPN_CAPRONASESSIONPARAMETERS_H

#include <QMetaType>
#include <QSharedPointer>

namespace Korrin
{
class SessionHelper;
}

namespace VsrClient
{
class Session;
}

namespace Cpn
{

class TopologyAdministrator;

class CapronaSessionParameters
{
public:
    // Registers the meta type on first use, so that queued connections and
    // signal spies can carry the value.
    CapronaSessionParameters();

    QSharedPointer<Korrin::SessionHelper> sessionHelper;
    // Not owned by the value.
    VsrClient::Session* session = nullptr;
    // Not owned by the value.
    TopologyAdministrator* topologyAdministrator = nullptr;
};

} // namespace Cpn

Q_DECLARE_METATYPE(Cpn::CapronaSessionParameters)

#endif // CPN_CAPRONASESSIONPARAMETERS_H
