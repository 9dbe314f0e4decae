// The shared handle through which an entity's Qt proxy is kept and passed
// on. Make it with deleteQIceObjectProxy as deleter, like every Qt proxy:
//     Vsr::EntityQPrx entity(new Vsr::ProxyEntity(prx, adapter), deleteQIceObjectProxy);
#ifndef COMMON_ENTITYQPRX_H
#define COMMON_ENTITYQPRX_H

#include <common/proxies_entity.h>

#include <QSharedPointer>

namespace Vsr
{

typedef QSharedPointer<ProxyEntity> EntityQPrx;

} // namespace Vsr

#endif
