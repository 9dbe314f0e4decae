#include "UsbManagerDialog.h"

#include "ui_UsbManagerDialog.h"

#include <RemoteManager.h>
#include <UsbManager.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QHeaderView>
#include <QPushButton>

namespace Cpn
{

namespace
{

RemoteAccess::UsbManager* consoleUsbManager(QObject* entity)
{
    auto* generic = qobject_cast<VsrClient::GenericEntity*>(entity);
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    return generic && manager ? manager->usbManager(generic->id()) : nullptr;
}

} // namespace

UsbManagerDialog::UsbManagerDialog(QObject* entity, QWidget* parent)
    : UsbManagerDialog(entity, consoleUsbManager(entity), parent)
{
}

UsbManagerDialog::UsbManagerDialog(QObject* entity, RemoteAccess::UsbManager* usbManager, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::UsbManagerDialog)
    , m_entity(entity)
    , m_usbManager(usbManager)
{
    ui->setupUi(this);
    _setHeader();
    if (m_usbManager) {
        connect(m_usbManager, &RemoteAccess::UsbManager::devicesReset, this, &UsbManagerDialog::refresh);
        // The console closed: nothing is left to redirect into.
        connect(m_usbManager, &QObject::destroyed, this, &UsbManagerDialog::refresh, Qt::QueuedConnection);
    }
    refresh();
}

UsbManagerDialog::~UsbManagerDialog()
{
    delete ui;
}

void UsbManagerDialog::_setHeader()
{
    ui->usbTableWidget->setColumnCount(ColumnCount);
    ui->usbTableWidget->setHorizontalHeaderLabels({tr("redirect"), tr("Manufacturer"), tr("Product"),
                                                   tr("Descriptor"), tr("Bus"), tr("Address"), tr("Connected"),
                                                   tr("Connected by another session")});
}

qlonglong UsbManagerDialog::_entityId() const
{
    auto* generic = qobject_cast<VsrClient::GenericEntity*>(m_entity.data());
    return generic ? generic->id() : -1;
}

QPair<qlonglong, QString> UsbManagerDialog::otherConsoleUsing(const RemoteAccess::UsbDeviceInfo& device) const
{
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    const qlonglong other = manager ? manager->connectionUsingUsbDevice(device, _entityId()) : -1;
    return {other, other >= 0 ? manager->name(other) : QString()};
}

int UsbManagerDialog::usbRedirections() const
{
    auto* domain = qobject_cast<VsrClient::DomainEntity*>(m_entity.data());
    const VsrClient::DomainEntry* entry = domain ? domain->domainEntry() : nullptr;
    return entry && entry->domainEntryPtr() ? entry->usbRedirectionCount() : 0;
}

void UsbManagerDialog::refresh()
{
    m_connectedRows.clear();
    m_devices.clear();
    ui->usbTableWidget->clear();
    ui->usbTableWidget->setRowCount(0);
    _setHeader();

    if (m_usbManager)
        m_devices = m_usbManager->devices();
    const QList<RemoteAccess::UsbDeviceInfo>& devices = m_devices;
    ui->usbTableWidget->setRowCount(devices.size());
    for (int row = 0; row < devices.size(); ++row) {
        const RemoteAccess::UsbDeviceInfo& device = devices.at(row);
        const QStringList texts{device.manufacturer, device.product, device.descriptor, device.bus, device.address};
        for (int column = ManufacturerColumn; column <= AddressColumn; ++column)
            ui->usbTableWidget->setItem(row, column, new QTableWidgetItem(texts.at(column - ManufacturerColumn)));
        ui->usbTableWidget->setItem(row, ConnectedColumn,
                                    new QTableWidgetItem(device.connected ? tr("Yes") : tr("No")));

        const QPair<qlonglong, QString> other = otherConsoleUsing(device);
        auto* redirect = new QTableWidgetItem;
        redirect->setCheckState(device.connected ? Qt::Checked : Qt::Unchecked);
        if (other.first < 0) {
            redirect->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            ui->usbTableWidget->setItem(row, OtherSessionColumn, new QTableWidgetItem(tr("No")));
        } else {
            redirect->setFlags(Qt::ItemIsEnabled);
            ui->usbTableWidget->setItem(row, OtherSessionColumn,
                                        new QTableWidgetItem(tr("Yes, by %1").arg(other.second)));
        }
        ui->usbTableWidget->setItem(row, RedirectColumn, redirect);

        QColor background;
        if (other.first >= 0)
            background = Qt::darkGray;
        else if (device.connected)
            background = Qt::darkGreen;
        if (background.isValid()) {
            for (int column = 0; column < ColumnCount; ++column)
                ui->usbTableWidget->item(row, column)->setBackground(background);
        }
        if (device.connected)
            m_connectedRows.append(row);
    }
    ui->usbTableWidget->resizeColumnsToContents();
    ui->usbTableWidget->horizontalHeader()->setStretchLastSection(true);

    ui->usbRedirectionCountLabel->setText(
        tr("%1 usb device(s) can be redirected").arg(usbRedirections() - m_connectedRows.size()));
}

void UsbManagerDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    const QDialogButtonBox::ButtonRole role = ui->buttonBox->buttonRole(button);
    if (role == QDialogButtonBox::RejectRole) {
        reject();
        return;
    }
    if (role != QDialogButtonBox::ApplyRole)
        return;
    if (m_usbManager) {
        for (int row = 0; row < ui->usbTableWidget->rowCount(); ++row) {
            const QTableWidgetItem* redirect = ui->usbTableWidget->item(row, RedirectColumn);
            if (!redirect)
                continue;
            const bool checked = redirect->checkState() == Qt::Checked;
            const bool connected = m_connectedRows.contains(row);
            // The device the row shows, even if the console's list has
            // changed since.
            if (checked && !connected)
                m_usbManager->connectDevice(m_devices.value(row));
            else if (!checked && connected)
                m_usbManager->disconnectDevice(m_devices.value(row));
        }
    }
    refresh();
}

} // namespace Cpn
