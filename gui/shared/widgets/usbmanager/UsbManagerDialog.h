// Which USB devices of this computer are redirected into the console of
// one running virtual machine: a table over the console's device list with
// a check box per device, and how many more devices the machine may take.
// Apply asks the console to connect the newly checked devices and to
// disconnect the unchecked ones; the table shows the outcome when the
// console reports its new list. A device redirected into another console
// cannot be taken.
#ifndef CPN_USBMANAGERDIALOG_H
#define CPN_USBMANAGERDIALOG_H

#include <UsbDeviceInfo.h>

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>

namespace Ui
{
class UsbManagerDialog;
}

namespace RemoteAccess
{
class UsbManager;
}

class QAbstractButton;

namespace Cpn
{

class UsbManagerDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        RedirectColumn,
        ManufacturerColumn,
        ProductColumn,
        DescriptorColumn,
        BusColumn,
        AddressColumn,
        ConnectedColumn,
        OtherSessionColumn,
        ColumnCount
    };

    // Uses the USB manager of the entity's open console, if any.
    UsbManagerDialog(QObject* entity, QWidget* parent = nullptr);
    // Uses that USB manager (null: none).
    UsbManagerDialog(QObject* entity, RemoteAccess::UsbManager* usbManager, QWidget* parent = nullptr);
    ~UsbManagerDialog() override;

public Q_SLOTS:
    void refresh();

protected:
    // The id and display name of another open console that has the device
    // redirected; (-1, "") when there is none. Read by refresh().
    virtual QPair<qlonglong, QString> otherConsoleUsing(const RemoteAccess::UsbDeviceInfo& device) const;
    // The number of USB redirections of the machine's entry.
    virtual int usbRedirections() const;

private Q_SLOTS:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    void _setUp();
    void _setHeader();
    qlonglong _entityId() const;

    Ui::UsbManagerDialog* ui;
    QPointer<QObject> m_entity;
    QPointer<RemoteAccess::UsbManager> m_usbManager;
    // The devices the table shows, row by row.
    QList<RemoteAccess::UsbDeviceInfo> m_devices;
    QList<int> m_connectedRows;
};

} // namespace Cpn

#endif // CPN_USBMANAGERDIALOG_H
