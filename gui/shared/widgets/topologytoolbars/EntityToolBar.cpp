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

void bind(QToolButton* button, QAction* action)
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
    bind(ui->undefineButton, workspace->undefineEntityAction());
    bind(ui->startButton, workspace->startEntityAction());
    bind(ui->shutdownButton, workspace->shutdownEntityAction());
    bind(ui->stopButton, workspace->stopEntityAction());
    bind(ui->immutabilityButton, workspace->toggleEntityImmutabilityAction());
    bind(ui->commitImmutableButton, workspace->commitImmutableChangesAction());
    bind(ui->propertiesButton, workspace->propertiesAction());
    bind(ui->snapManagerButton, workspace->snapshotManagerAction());
    bind(ui->dumpButton, workspace->displayMemoryDumpAction());
    bind(ui->usbButton, workspace->usbRedirectionAction());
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
