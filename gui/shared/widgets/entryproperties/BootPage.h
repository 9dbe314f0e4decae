// How a domain starts. kvm and qemu: firmware, boot menu, the boot order of
// its disks, CD-ROM drives and network cards (checked devices boot, top
// first), and a direct kernel boot behind the advanced section. lxc: the
// number of consoles. Other types have no boot options.
#ifndef CPN_BOOTPAGE_H
#define CPN_BOOTPAGE_H

#include "Page.h"

#include <QMap>

class QListWidget;
class QToolButton;

namespace VsrClient
{
class DomainEntry;
}

namespace Cpn
{

class BootPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/flag--32.svgh")

public:
    Q_INVOKABLE BootPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent = nullptr);
    ~BootPage() override;

public Q_SLOTS:
    void _currentRowChangedSlot(int row);
    void _upButtonClickedSlot();
    void _downButtonClickedSlot();

private:
    void buildBootForm(VsrClient::DomainEntry* domain);
    void fillBootList(VsrClient::DomainEntry* domain);
    // The 1-based list position of every checked device, to its key.
    QMap<int, QString> bootOrderMap() const;
    void moveCurrentItem(int step);

    QListWidget* m_bootList = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    // Set when the user checks, unchecks or moves a device.
    bool m_orderChanged = false;
};

} // namespace Cpn

#endif // CPN_BOOTPAGE_H
