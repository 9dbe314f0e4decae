// The VLAN table of a switch: one row per VLAN with its ports (tagged ones
// in bold), an edit and a delete button. VLANs are added, edited and
// deleted in the page's model; the whole table is written to the switch
// when the page is validated. A locked page shows the table only.
#ifndef CPN_VLANPAGE_H
#define CPN_VLANPAGE_H

#include "Page.h"

#include <QModelIndex>

class QPushButton;
class QTableView;

namespace Cpn
{

class VlanModel;

class VlanPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/vlan--32.svgh")

public:
    Q_INVOKABLE VlanPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent = nullptr);
    ~VlanPage() override;

    VlanModel* vlanModel() const;
    QTableView* vlanTable() const;

private Q_SLOTS:
    void _addVlanSlot();
    void _doubleClickedTableSlot(const QModelIndex& index);
    void _clickedTableSlot(const QModelIndex& index);

private:
    void editVlan(const QModelIndex& index);

    VlanModel* m_vlanModel = nullptr;
    QTableView* m_vlanTable = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace Cpn

#endif // CPN_VLANPAGE_H
