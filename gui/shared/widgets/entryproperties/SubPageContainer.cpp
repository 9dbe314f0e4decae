/*
 * Creates the plus button for a list of sub-pages; the parent widget owns it and the caller
 * connects it.
 */
#include "SubPageContainer.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QVariant>

namespace Cpn
{

QToolButton* makeSubPageAddButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(iconFromResource(ICON_PLUS_14));
    button->setProperty("class", QStringLiteral("btn"));
    return button;
}

} // namespace Cpn
