/*
 * Gives a topology gate its own private data and hands its capture requests to the entity's proxy,
 * leaving the outcome to slots inherited from the base class.
 */
#include <libvsrclient/entity/TopologyGateEntity.h>

namespace VsrClient
{

TopologyGateEntityPrivate::TopologyGateEntityPrivate() = default;

TopologyGateEntityPrivate::~TopologyGateEntityPrivate() = default;

TopologyGateEntity::TopologyGateEntity(QObject* parent)
    : Entity(*new TopologyGateEntityPrivate, parent)
{
}

TopologyGateEntity::~TopologyGateEntity() = default;

void TopologyGateEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    // The call only starts the request; success and failure each have their own slot.
    d_ptr->proxy->begin_startCapture(options, this, &TopologyGateEntity::_createCaptureJobSlot, this,
                                     &TopologyGateEntity::_createCaptureJobFailedSlot);
}

} // namespace VsrClient
