/*
 * Shows one monitored item in a title and five panes. The constructor makes the panes and places
 * them in a grid with a running row and column. setCurrentItem() moves the signal connections to
 * the new item, and every later change or destruction of that item ends in refreshInformation(),
 * which rewrites the title and all panes.
 */
#include "PlatformMonitorWidget.h"
#include "ui_PlatformMonitorWidget.h"

#include "GeneralInformationWidget.h"
#include "HardwareMonitoringWidget.h"
#include "SystemInformationWidget.h"
#include "VesloraMonitoringWidget.h"
#include "VesloraSettingsWidget.h"

#include <MonitorItem.h>
#include <RoundedFrame.h>
#include <TitleToolBar.h>

#include <QLabel>
#include <QSpacerItem>

namespace Cpn
{

PlatformMonitorWidget::PlatformMonitorWidget(QWidget* parent) : QWidget(parent), ui(new Ui::PlatformMonitorWidget)
{
    ui->setupUi(this);
    ui->toolBarWidget->setClosable(false);
    // The title carries a server's name: never read as markup.
    if (auto* label = ui->toolBarWidget->findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // Qt style sheets write the :: of a namespace as two dashes, so Cpn--RoundedFrame matches
    // Cpn::RoundedFrame.
    setStyleSheet(QStringLiteral(
        "RoundedFrame { background-color: white; } Cpn--RoundedFrame > QWidget { padding:8px; border:2px solid "
        "black;} Cpn--RoundedFrame #contentWidget { border-bottom-right-radius:10px; "
        "border-bottom-left-radius:10px;} Cpn--RoundedFrame #titleWidget { border-top-right-radius:10px; "
        "border-top-left-radius:10px; background-color: #233576;}"));

    // Panes in refresh order: General, System information, settings,
    // hardware, platform monitoring.
    auto* general = new GeneralInformationWidget(this);
    auto* system = new SystemInformationWidget(this);
    auto* settings = new VesloraSettingsWidget(this);
    auto* hardware = new HardwareMonitoringWidget(this);
    auto* monitoring = new VesloraMonitoringWidget(this);
    m_panes = {general, system, settings, hardware, monitoring};

    // General stays alone on the first row.
    addInformationWidget(tr("General"), general);
    // General has left the position at row 0, column 1; moving to row 1, column 0 keeps the cell
    // beside it empty.
    m_column = 0;
    ++m_row;
    addInformationWidget(tr("System information"), system);
    addInformationWidget(tr("veslora settings"), settings);
    addInformationWidget(tr("Hardware monitoring"), hardware);
    addInformationWidget(tr("veslora monitoring"), monitoring);

    // With four panes after General the position is already row 3, column 0, and nothing happens
    // here. An odd number would leave the last row half full, and the spacer must go below it.
    if (m_column != 0) {
        m_column = 0;
        ++m_row;
    }
    // The expanding spacer takes the spare height, so the panes stay at the top.
    ui->informationLayout->addItem(new QSpacerItem(2, 4, QSizePolicy::Minimum, QSizePolicy::Expanding), m_row,
                                   m_column, 1, 1);
    // Comes last because it writes to the title and to every pane in m_panes.
    setCurrentItem(nullptr);
}

PlatformMonitorWidget::~PlatformMonitorWidget()
{
    delete ui;
}

void PlatformMonitorWidget::setCurrentItem(MonitorItem* item)
{
    // Drops the old item's connections to this widget. Choosing the same item again therefore does
    // not connect it twice, and a previous item can no longer trigger a redraw.
    if (m_currentItem)
        disconnect(m_currentItem, nullptr, this, nullptr);
    m_currentItem = item;
    if (item) {
        connect(item, &QObject::destroyed, this, &PlatformMonitorWidget::_currentItemDestroyedSlot);
        connect(item, &MonitorItem::dataChanged, this, &PlatformMonitorWidget::_currentItemDataChangedSlot);
    }
    refreshInformation();
}

MonitorItem* PlatformMonitorWidget::currentItem() const
{
    return m_currentItem;
}

QString PlatformMonitorWidget::title() const
{
    return ui->toolBarWidget->title();
}

void PlatformMonitorWidget::_currentItemDestroyedSlot()
{
    // destroyed is emitted from the QObject destructor, when the MonitorItem part is already gone.
    // The pointer is cleared before the refresh so that no accessor is called on it.
    m_currentItem = nullptr;
    refreshInformation();
}

void PlatformMonitorWidget::_currentItemDataChangedSlot()
{
    refreshInformation();
}

void PlatformMonitorWidget::refreshInformation()
{
    updateTitle(m_currentItem ? m_currentItem->getName() : QString());
    for (MonitorWidget* pane : qAsConst(m_panes))
        pane->updateInformation(m_currentItem);
}

void PlatformMonitorWidget::updateTitle(const QString& name)
{
    QString title = tr("Platform monitoring");
    // Only a null name leaves the title bare. A name "node1" gives "Platform monitoring: node1",
    // and an empty one still adds the colon.
    if (!name.isNull())
        title += QStringLiteral(": ") + name;
    ui->toolBarWidget->setTitle(title);
}

void PlatformMonitorWidget::addInformationWidget(const QString& title, MonitorWidget* pane)
{
    auto* titleBar = new TitleToolBar(this, false);
    titleBar->setTitle(title);
    titleBar->setFixedHeight(36);
    auto* frame = new RoundedFrame(titleBar, pane, this);
    ui->informationLayout->addWidget(frame, m_row, m_column);
    // With two columns, a pane put at row 1, column 1 raises the column to 2, so the next pane
    // goes to row 2, column 0.
    if (++m_column == m_columnCount) {
        m_column = 0;
        ++m_row;
    }
}

} // namespace Cpn
