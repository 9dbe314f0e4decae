#ifndef CPN_MACADDRESSMANAGERWIDGET_H
#define CPN_MACADDRESSMANAGERWIDGET_H

#include <QList>
#include <QPair>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace VsrClient {
class MacAddressManager;
}

namespace Cpn {

// One MAC address with the name of its vendor. The vendor of the address's
// prefix is asked of the platform whenever the first three octets change;
// choosing a known vendor, or the random button, asks the platform for a
// random address of that vendor. Made while a session is open.
class MacAddressManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MacAddressManagerWidget(QWidget *parent);
    ~MacAddressManagerWidget() override;

    QString macAddress() const;
    void setMacAddress(QString address);
    // An empty vendor leaves the choice of prefix to the platform.
    void generateRandomAddress(QString vendor);
    void setReadOnly(bool readOnly);

    // For hosts that lay the widgets out in a form of their own.
    QPair<QLabel *, QLineEdit *> vendorRow() const;
    // The random button, the address line edit and the label, in this order.
    QList<QWidget *> macAddressRow() const;

private slots:
    void _generateRandomAddressSlot(QString address);
    void _getVendorFromPrefixSlot(QString vendor);
    void on_macAddressLine_textChanged(QString macAddress);
    void on_randomButton_clicked();
    void completerActivated(QString vendor);

private:
    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QLabel *label = nullptr;
        QLineEdit *vendorLine = nullptr;
        QLabel *label_2 = nullptr;
        QLineEdit *macAddressLine = nullptr;
        QToolButton *randomButton = nullptr;
    };
    void setupForm();

    Form *m_form = nullptr;
    VsrClient::MacAddressManager *m_macAddressManager = nullptr;
    QString m_lastPrefix;
    QString m_vendor;
};

} // namespace Cpn

#endif // CPN_MACADDRESSMANAGERWIDGET_H
