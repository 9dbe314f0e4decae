#include "GraphicsItem.h"

namespace Cpn {

GraphicsItem::GraphicsItem(QObject *parent)
    : QObject(parent)
{
}

GraphicsItem::~GraphicsItem() = default;

} // namespace Cpn
