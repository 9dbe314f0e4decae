/*
 * Adds nothing to QToolButton beyond a type of its own.
 */
#include "TopologyToolBarButton.h"

namespace Cpn
{

TopologyToolBarButton::TopologyToolBarButton(QWidget* parent)
    : QToolButton(parent)
{
}

TopologyToolBarButton::~TopologyToolBarButton() = default;

} // namespace Cpn
