#include "EntityToolBar.h"
#include "ui_EntityToolBar.h"

#include <CpnMainWindow.h>
#include <ToolBar.h>
#include <TopologyWidget.h>

#include <QHBoxLayout>
#include <QToolButton>

namespace Cpn
{

namespace
{

void bindButton(QToolButton* button, QAction* action)
{
    if (action)
        button->setDefaultAction(action);
}

} // namespace

EntityToolBar::EntityToolBar(QWidget* parent)
    : QToolBar(parent)
    , ui(new Ui::EntityToolBar)
    , _content(new QWidget(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EntityToolBar"));
    // No maximum: the bar grows when its extension shows the buttons that
    // did not fit in more rows.
    setMinimumHeight(34);
    ui->setupUi(_content);
    // Each button (or joined pair) of the form is an item of the bar, so
    // that the buttons a narrow window cannot show go to the bar's
    // extension menu, whole, instead of being cut off at its edge. The form's
    // widget, emptied, stays hidden.
    ToolBar::insertSpacer(this, nullptr, ui->horizontalLayout->contentsMargins().left());
    const QList<QWidget*> items = {ui->defineLayout,         ui->startLayout,       ui->stopButton,
                                   ui->separator,            ui->immutabilityButton, ui->commitImmutableButton,
                                   ui->propertiesButton,     ui->snapManagerButton, ui->dumpButton,
                                   ui->usbButton};
    for (QWidget* item : items) {
        if (item != items.first())
            ToolBar::insertSpacer(this, nullptr, ui->horizontalLayout->spacing());
        addWidget(item);
    }
    _content->hide();
}

EntityToolBar::~EntityToolBar()
{
    delete ui;
}

void EntityToolBar::initialize()
{
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    TopologyWidget* workspace = window ? window->topologyWidget() : nullptr;
    if (!workspace)
        return;
    if (QToolButton* define = workspace->defineButton())
        ui->horizontalLayout_2->insertWidget(0, define, 0);
    bindButton(ui->undefineButton, workspace->undefineEntityAction());
    bindButton(ui->startButton, workspace->startEntityAction());
    bindButton(ui->shutdownButton, workspace->shutdownEntityAction());
    bindButton(ui->stopButton, workspace->stopEntityAction());
    bindButton(ui->immutabilityButton, workspace->toggleEntityImmutabilityAction());
    bindButton(ui->commitImmutableButton, workspace->commitImmutableChangesAction());
    bindButton(ui->propertiesButton, workspace->propertiesAction());
    bindButton(ui->snapManagerButton, workspace->snapshotManagerAction());
    bindButton(ui->dumpButton, workspace->displayMemoryDumpAction());
    bindButton(ui->usbButton, workspace->usbRedirectionAction());
}

} // namespace Cpn
