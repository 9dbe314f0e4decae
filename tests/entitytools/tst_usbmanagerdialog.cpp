// The USB redirection dialog over a console's device list: rows and
// colours for free, connected and elsewhere-connected devices, the count of
// redirections left, what Apply asks of the console, and a list that
// changes under the dialog.
#include "StandInDomain.h"

#include <UsbManager.h>
#include <UsbManagerDialog.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace Cpn;
using RemoteAccess::UsbDeviceInfo;

namespace
{

// Manufacturer, descriptor and bus are the same for each device, so only product, address and the
// connected flag tell two of them apart. Two devices in one list that share the default address
// differ by product alone.
UsbDeviceInfo device(const QString& product, bool connected, const QString& address = QStringLiteral("3"))
{
    UsbDeviceInfo info;
    info.manufacturer = QStringLiteral("Acme");
    info.product = product;
    info.descriptor = QStringLiteral("[1d6b:0002]");
    info.bus = QStringLiteral("1");
    info.address = address;
    info.connected = connected;
    return info;
}

// A console's USB manager that records the requests.
class RecordingUsbManager : public RemoteAccess::UsbManager
{
public:
    QStringList requests;

    // The list is stored before the signal goes out, so a slot that reads the devices on
    // devicesReset finds the new ones.
    void reset(const QList<UsbDeviceInfo>& devices)
    {
        setDevices(devices);
        emit devicesReset();
    }
    // Only the sign and the product are kept, in call order. The device list is left alone, so a
    // requested device doesn't become connected here.
    void connectDevice(const UsbDeviceInfo& info) override { requests << QStringLiteral("+") + info.product; }
    void disconnectDevice(const UsbDeviceInfo& info) override { requests << QStringLiteral("-") + info.product; }
};

// Another console holds the devices whose product is "held"; the machine
// takes `redirections` devices.
class Dialog : public UsbManagerDialog
{
public:
    using UsbManagerDialog::UsbManagerDialog;
    int redirections = 0;

protected:
    // This is the total the machine takes, not what is left: the label expects connected devices
    // to be subtracted from it.
    int usbRedirections() const override { return redirections; }
    // An id of -1 with an empty name stands for no other console. For "held", the name ends up in
    // the cell text "Yes, by web-01".
    QPair<qlonglong, QString> otherConsoleUsing(const UsbDeviceInfo& info) const override
    {
        if (info.product == QLatin1String("held"))
            return {7, QStringLiteral("web-01")};
        return {-1, QString()};
    }
};

} // namespace

class TestUsbManagerDialog : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the dialog goes before the domain and the manager
    // whose pointers it was given. Keep it declared after them.
    struct Fixture
    {
        StandInDomain domain;
        RecordingUsbManager usb;
        QScopedPointer<Dialog> dialog;
        QTableWidget* table = nullptr;

        // The redirection count can only be set once the dialog exists, and a base constructor
        // can't reach the overrides in Dialog, so refresh() must follow for the label to use them.
        explicit Fixture(const QList<UsbDeviceInfo>& devices, int redirections = 2)
        {
            usb.reset(devices);
            dialog.reset(new Dialog(&domain, &usb));
            dialog->redirections = redirections;
            dialog->refresh();
            table = dialog->findChild<QTableWidget*>(QStringLiteral("usbTableWidget"));
        }
        QString cell(int row, int column) const { return table->item(row, column)->text(); }
        // The item is looked up on each call because a rebuilt table may hold new items; don't
        // keep the pointer across a reset.
        QTableWidgetItem* redirect(int row) const { return table->item(row, UsbManagerDialog::RedirectColumn); }
        QString label() const
        {
            return dialog->findChild<QLabel*>(QStringLiteral("usbRedirectionCountLabel"))->text();
        }
        void apply() const
        {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        }
    };

private slots:
    void rows()
    {
        Fixture f({device("free", false), device("mine", true), device("held", false)});
        QCOMPARE(f.table->columnCount(), 8);
        QCOMPARE(f.table->horizontalHeaderItem(7)->text(), QStringLiteral("Connected by another session"));
        QCOMPARE(f.table->rowCount(), 3);
        QCOMPARE(f.cell(0, UsbManagerDialog::DescriptorColumn), QStringLiteral("[1d6b:0002]"));

        struct Expected
        {
            const char* connected;
            const char* other;
            Qt::CheckState check;
            bool checkable;
            QColor background;
        };
        // Same order as the devices above: free, mine, held. The default QColor() is invalid and
        // means no background set.
        const Expected expected[] = {
            {"No", "No", Qt::Unchecked, true, QColor()},
            {"Yes", "No", Qt::Checked, true, QColor(Qt::darkGreen)},
            {"No", "Yes, by web-01", Qt::Unchecked, false, QColor(Qt::darkGray)},
        };
        for (int row = 0; row < 3; ++row) {
            const Expected& e = expected[row];
            QCOMPARE(f.cell(row, UsbManagerDialog::ConnectedColumn), QString::fromLatin1(e.connected));
            QCOMPARE(f.cell(row, UsbManagerDialog::OtherSessionColumn), QString::fromLatin1(e.other));
            QCOMPARE(f.redirect(row)->checkState(), e.check);
            QCOMPARE(bool(f.redirect(row)->flags() & Qt::ItemIsUserCheckable), e.checkable);
            for (int column = 0; column < UsbManagerDialog::ColumnCount; ++column) {
                const QBrush brush = f.table->item(row, column)->background();
                // An unset background still reports black as its colour, so the brush style is
                // tested first and mapped to the invalid QColor.
                QCOMPARE(brush.style() == Qt::NoBrush ? QColor() : brush.color(), e.background);
            }
        }
        // Two redirections, one used.
        QCOMPARE(f.label(), QStringLiteral("1 usb device(s) can be redirected"));
    }

    void countMayGoBelowZero()
    {
        // One redirection less two connected devices gives -1; the count isn't clamped at zero.
        Fixture f({device("a", true, "1"), device("b", true, "2")}, 1);
        QCOMPARE(f.label(), QStringLiteral("-1 usb device(s) can be redirected"));
    }

    void applySendsOnlyChanges()
    {
        Fixture f({device("free", false), device("mine", true), device("other", false, "4")});
        // "mine" is already connected and checked, so an untouched table yields no request.
        f.apply();
        QVERIFY(f.usb.requests.isEmpty());

        f.redirect(0)->setCheckState(Qt::Checked);
        f.redirect(1)->setCheckState(Qt::Unchecked);
        f.apply();
        // Requests come in row order, and the untouched third row adds none.
        QCOMPARE(f.usb.requests, (QStringList{"+free", "-mine"}));
    }

    // A device plugged in while the dialog is open rebuilds the table and
    // drops checks not applied; Apply then asks for the devices it shows.
    void listChangesUnderTheDialog()
    {
        Fixture f({device("free", false)});
        f.redirect(0)->setCheckState(Qt::Checked);
        // "new" goes in front, moving "free" from row 0 to row 1, so a check or a request tied to
        // the old row number would hit the wrong device.
        f.usb.reset({device("new", false, "9"), device("free", false)});
        QCOMPARE(f.table->rowCount(), 2);
        QCOMPARE(f.cell(0, UsbManagerDialog::ProductColumn), QStringLiteral("new"));
        QCOMPARE(f.redirect(1)->checkState(), Qt::Unchecked);
        f.redirect(1)->setCheckState(Qt::Checked);
        f.apply();
        QCOMPARE(f.usb.requests, QStringList{"+free"});
    }

    void withoutConsole()
    {
        StandInDomain domain;
        Dialog dialog(&domain, static_cast<RemoteAccess::UsbManager*>(nullptr));
        dialog.refresh();
        QCOMPARE(dialog.findChild<QTableWidget*>()->rowCount(), 0);
        // With no manager to ask, Apply must get through without using the null pointer.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        QCOMPARE(dialog.findChild<QTableWidget*>()->rowCount(), 0);
    }

    // The console closes while the dialog is open: the table empties.
    void consoleClosed()
    {
        StandInDomain domain;
        // Allocated on the heap so that it can be deleted while the dialog still lives.
        auto* usb = new RecordingUsbManager;
        usb->reset({device("free", false)});
        Dialog dialog(&domain, usb);
        auto* table = dialog.findChild<QTableWidget*>();
        // No refresh() was called, so the row shows that construction alone fills the table.
        QCOMPARE(table->rowCount(), 1);
        delete usb;
        // The check retries while events run, so the table may empty after the delete has
        // returned.
        QTRY_COMPARE(table->rowCount(), 0);
    }
};

QTEST_MAIN(TestUsbManagerDialog)
#include "tst_usbmanagerdialog.moc"
