/*
 * Starts captures on a diode: the options go to the entity's proxy in an asynchronous call, so
 * createCaptureJob() returns before the outcome is known.
 */
#include <libvsrclient/entity/DiodeEntity.h>

namespace VsrClient
{

DiodeEntityPrivate::DiodeEntityPrivate() = default;

DiodeEntityPrivate::~DiodeEntityPrivate() = default;

DiodeEntity::DiodeEntity(QObject* parent)
    : Entity(*new DiodeEntityPrivate, parent)
{
}

DiodeEntity::~DiodeEntity() = default;

void DiodeEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    // The answer and a failure arrive in separate slots of this object.
    d_ptr->proxy->begin_startCapture(options, this, &DiodeEntity::_createCaptureJobSlot, this,
                                     &DiodeEntity::_createCaptureJobFailedSlot);
}

} // namespace VsrClient
