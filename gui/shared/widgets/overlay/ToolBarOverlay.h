// An overlay preset as a retracting tool bar of buttons bound to actions.
#ifndef CPN_TOOLBAROVERLAY_H
#define CPN_TOOLBAROVERLAY_H

#include "Overlay.h"

class QAction;

namespace Cpn
{

class ToolBarOverlay : public Overlay
{
    Q_OBJECT

public:
    explicit ToolBarOverlay(QWidget* parent);
    ~ToolBarOverlay() override;

    using QWidget::addAction;
    // A button for the action with the icon of the resource path, shown
    // while the action is visible; an action's menu opens on one click.
    void addAction(QAction* action, const QString& iconPath);
};

} // namespace Cpn

#endif // CPN_TOOLBAROVERLAY_H
