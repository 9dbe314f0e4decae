// The live object of a topology gate, the entity through which a topology
// is connected to others. It talks to the platform through the plain entity
// interface; its network is in its entry (a TopologyGateEntry). What it
// adds to a live entity: its captures go to the platform. GUI thread only.
#ifndef VSRCLIENT_TOPOLOGYGATEENTITY_H
#define VSRCLIENT_TOPOLOGYGATEENTITY_H

#include <libvsrclient/entity/Entity.h>

namespace VsrClient
{

class TopologyGateEntityPrivate : public EntityPrivate
{
public:
    TopologyGateEntityPrivate();
    ~TopologyGateEntityPrivate() override;
};

class TopologyGateEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TopologyGateEntity(QObject* parent = nullptr);
    ~TopologyGateEntity() override;

    // Sends the capture request whatever the status: the platform decides.
    // Ignored before the entity has a proxy.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;
};

} // namespace VsrClient

#endif // VSRCLIENT_TOPOLOGYGATEENTITY_H
