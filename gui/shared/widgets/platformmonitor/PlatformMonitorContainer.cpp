/*
 * Builds the window from its form and joins the mesh list to the monitor widget.
 */
#include "PlatformMonitorContainer.h"
#include "ui_PlatformMonitorContainer.h"

namespace Cpn
{

PlatformMonitorContainer::PlatformMonitorContainer(QWidget* parent, Qt::WindowFlags flags) :
    QWidget(parent, flags), ui(new Ui::PlatformMonitorContainer)
{
    ui->setupUi(this);
    // Runs after setupUi(), because the list calls back platformMonitorWidget(), which reads the
    // form.
    ui->meshListWidget->initialize();
}

PlatformMonitorContainer::~PlatformMonitorContainer()
{
    delete ui;
}

PlatformMonitorWidget* PlatformMonitorContainer::platformMonitorWidget() const
{
    return ui->platformMonitorWidget;
}

} // namespace Cpn
