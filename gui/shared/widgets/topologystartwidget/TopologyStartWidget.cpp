/*
 * Shows a logo above a column of buttons, each bound to an action supplied by the caller.
 */
#include "TopologyStartWidget.h"
#include "ui_TopologyStartWidget.h"

#include <ResourceCache.h>

#include <QToolButton>

namespace Cpn
{

TopologyStartWidget::TopologyStartWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TopologyStartWidget)
{
    ui->setupUi(this);
    const QPixmap logo = pixmapFromResource(QStringLiteral(":/graphics/ostrelle_full.svg"));
    // If the logo cannot be loaded, the label stays as the form made it.
    if (!logo.isNull())
        ui->logo->setPixmap(logo.scaledToHeight(50, Qt::SmoothTransformation));
}

TopologyStartWidget::~TopologyStartWidget()
{
    delete ui;
}

void TopologyStartWidget::setActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button takes its text and enabled state from the action and follows its later
        // changes; clicking it triggers the action.
        button->setDefaultAction(action);
        button->setProperty("class", QStringLiteral("btn--secondary"));
        ui->actionsLayout->addWidget(button, 0);
        ui->actionsLayout->setAlignment(button, Qt::AlignHCenter);
    }
}

} // namespace Cpn
