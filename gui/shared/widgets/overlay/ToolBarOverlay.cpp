/*
 * Builds a retracting tool bar on top of Overlay: the constructor sets margins and styles, then
 * turns auto-retract on, and addAction() adds one button per action.
 */
#include "ToolBarOverlay.h"

#include <ResourceCache.h>

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace Cpn
{

ToolBarOverlay::ToolBarOverlay(QWidget* parent)
    : Overlay(parent)
{
    layout()->setContentsMargins(0, 0, 0, 0);
    containerLayout()->setContentsMargins(3, 3, 3, 3);
    setContainerStyleSheet(QStringLiteral("border:1px solid black; border-bottom-left-radius:4px; "
                                          "border-bottom-right-radius:4px; background:white"));
    setOpenStyleSheet(QStringLiteral("background:white; border: none"));
    setAutoRetract(true);
}

ToolBarOverlay::~ToolBarOverlay() = default;

void ToolBarOverlay::addAction(QAction* action, const QString& iconPath)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    const QIcon icon = iconFromResource(iconPath);
    // Set after setDefaultAction(), which copies the action's own icon to the button.
    button->setIcon(icon);
    // The menu is looked at only here, so one given to the action later leaves the popup mode as
    // it is.
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    // The button takes the action's icon again at each change of the
    // action: the given one is put back.
    connect(action, &QAction::changed, this, [button, action, icon] {
        button->setIcon(icon);
        button->setVisible(action->isVisible());
    });
    // changed() reports later changes only, so the starting visibility is set by hand.
    button->setVisible(action->isVisible());
    addWidget(button);
}

} // namespace Cpn
