#include "EntityToolBar.h"
#include "ui_EntityToolBar.h"

#include <CpnMainWindow.h>
#include <TopologyWidget.h>

#include <QEvent>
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
    setMinimumHeight(34);
    setMaximumHeight(34);
    // A plain child at the top left corner, not an item of the tool bar.
    ui->setupUi(_content);
    _content->move(0, 0);
    _content->installEventFilter(this);
    _content->adjustSize();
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
    _content->adjustSize();
}

bool EntityToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // The buttons' texts follow their actions: the content keeps the size
    // they need.
    if (watched == _content && event->type() == QEvent::LayoutRequest)
        _content->adjustSize();
    return QToolBar::eventFilter(watched, event);
}

} // namespace Cpn
