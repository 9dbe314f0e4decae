/*
 * Keeps a map from MAC address to icon key in step with the card's added and removed signals,
 * starting from the addresses the card already has, so that a removed address finds the icon to
 * take away.
 */
#include "HybridNetcardEntityGraphics.h"

#include "ResourcePaths.h"

#include <libvsrclient/entity/HybridNetcardEntity.h>

namespace Cpn {

HybridNetcardEntityGraphics::HybridNetcardEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene,
                                                         TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
    // An entity of another class gets the plain item, with no connections and no address icons.
    auto *card = qobject_cast<VsrClient::HybridNetcardEntity *>(entity);
    if (!card)
        return;
    connect(card, &VsrClient::HybridNetcardEntity::macAddressAdded, this,
            &HybridNetcardEntityGraphics::_macAddressAddedSlot);
    connect(card, &VsrClient::HybridNetcardEntity::macAddressRemoved, this,
            &HybridNetcardEntityGraphics::_macAddressRemovedSlot);
    const Vsr::MacAddressHash addresses = card->macAddresses();
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        _macAddressAddedSlot(it.key());
}

HybridNetcardEntityGraphics::~HybridNetcardEntityGraphics() = default;

void HybridNetcardEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_HYBRID_NETCARD);
}

void HybridNetcardEntityGraphics::_macAddressAddedSlot(QString macAddress)
{
    // An address reported twice keeps its first icon; a second insert would overwrite the key and
    // put that icon out of the removal slot's reach.
    if (m_macIcons.contains(macAddress))
        return;
    m_macIcons.insert(macAddress, addCommunicatingIcon(tr("MAC address: %1").arg(macAddress)));
}

void HybridNetcardEntityGraphics::_macAddressRemovedSlot(QString macAddress)
{
    if (m_macIcons.contains(macAddress))
        removeIcon(m_macIcons.take(macAddress));
}

} // namespace Cpn
