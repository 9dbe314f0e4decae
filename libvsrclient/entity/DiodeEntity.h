// The live object of a diode. It talks to the platform through the plain
// entity interface; the topology editor tells a diode by the class of its
// live object. What it adds to a live entity: its captures go to the
// platform. GUI thread only.
#ifndef VSRCLIENT_DIODEENTITY_H
#define VSRCLIENT_DIODEENTITY_H

#include <libvsrclient/entity/Entity.h>

namespace VsrClient
{

class DiodeEntityPrivate : public EntityPrivate
{
public:
    DiodeEntityPrivate();
    ~DiodeEntityPrivate() override;
};

class DiodeEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DiodeEntity(QObject* parent = nullptr);
    ~DiodeEntity() override;

    // Sends the capture request whatever the status: the platform decides.
    // Ignored before the entity has a proxy.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;
};

} // namespace VsrClient

#endif // VSRCLIENT_DIODEENTITY_H
