/*
 * Lists the VLANs of a switch in a table and edits them through modal dialogs. Every edit goes
 * into a VlanModel filled from the switch at construction; the switch receives the complete map in
 * one call when the page is validated. Clicks on the edit and delete columns and double clicks
 * elsewhere lead to editVlan() or removeVlan(), and the button adds a VLAN.
 */
#include "VlanPage.h"

#include "DelegateVlan.h"
#include "NewVlanForm.h"
#include "VlanModel.h"
#include "VlanPopup.h"

#include <libvsrclient/SwitchEntry.h>

#include <QFormLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

namespace Cpn
{

VlanPage::VlanPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                   bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    auto* entrySwitch = qobject_cast<VsrClient::SwitchEntry*>(entry);
    if (!entrySwitch)
        return;
    m_vlanModel = new VlanModel(entrySwitch->vlans(), this);
    // The model cannot work out the count from the VLANs, and the edit popup needs it to offer
    // every port.
    m_vlanModel->setPortsNb(entrySwitch->portCount());

    m_addButton = new QPushButton(tr("Add a new VLAN"), this);
    m_addButton->setProperty("class", QStringLiteral("btn btn--secondary"));

    m_vlanTable = new QTableView(this);
    m_vlanTable->setModel(m_vlanModel);
    m_vlanTable->setIconSize(QSize(16, 16));
    // A view does not take ownership of its delegate, so the page is its parent. The icon size is
    // set first because the delegate is built with it.
    m_vlanTable->setItemDelegate(new DelegateVlan(m_vlanTable->iconSize(), this));
    m_vlanTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vlanTable->setShowGrid(false);
    m_vlanTable->verticalHeader()->hide();
    QHeaderView* header = m_vlanTable->horizontalHeader();
    header->setMinimumSectionSize(20);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Section 1 is the ports column, which takes the width left over by the others.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(VlanModel::EditColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(VlanModel::DeleteColumn, QHeaderView::Fixed);
    header->resizeSection(VlanModel::EditColumn, 32);
    header->resizeSection(VlanModel::DeleteColumn, 32);
    m_vlanTable->viewport()->setAttribute(Qt::WA_Hover);

    formLayout()->addRow(m_addButton);
    formLayout()->addRow(m_vlanTable);

    // A locked page still shows the table, but returns before any edit or write handler is
    // connected.
    if (isLocked(0)) {
        m_addButton->setEnabled(false);
        return;
    }
    connect(m_addButton, &QPushButton::clicked, this, &VlanPage::_addVlanSlot);
    connect(m_vlanTable, &QTableView::doubleClicked, this, &VlanPage::_doubleClickedTableSlot);
    connect(m_vlanTable, &QTableView::clicked, this, &VlanPage::_clickedTableSlot);
    onValidated([this, entrySwitch] { handleResult(entrySwitch->setVlans(m_vlanModel->toVlanMap()), nullptr); });
}

VlanPage::~VlanPage() = default;

VlanModel* VlanPage::vlanModel() const
{
    return m_vlanModel;
}

QTableView* VlanPage::vlanTable() const
{
    return m_vlanTable;
}

void VlanPage::_addVlanSlot()
{
    auto* form = new NewVlanForm(m_vlanModel->ids(), this);
    // The new VLAN starts without ports; they are assigned later through editVlan(). The form is
    // given the existing ids because addVlan() relies on a new one.
    if (form->exec() == QDialog::Accepted)
        m_vlanModel->addVlan({form->name(), form->vlanId(), form->description(), {}});
    // The page is the form's parent, so without this each closed form would stay in memory until
    // the page is destroyed.
    delete form;
}

void VlanPage::_doubleClickedTableSlot(const QModelIndex& index)
{
    // The single click that comes first has already asked for confirmation, so a double click must
    // not open the editor as well.
    if (index.column() == VlanModel::DeleteColumn)
        return;
    editVlan(index.sibling(index.row(), VlanModel::EditColumn));
}

void VlanPage::_clickedTableSlot(const QModelIndex& index)
{
    if (index.column() == VlanModel::DeleteColumn) {
        const int id = index.data(VlanModel::IdRole).toInt();
        // VLAN 0 takes back the untagged ports of removed VLANs and therefore has to stay.
        if (id == 0)
            return;
        QMessageBox box(QMessageBox::Question, tr("Confirmation required"),
                        tr("Are you sure you want to delete this VLAN ?"), QMessageBox::Yes | QMessageBox::No, this);
        // Pressing Enter without choosing keeps the VLAN.
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes)
            m_vlanModel->removeVlan(id);
    } else if (index.column() == VlanModel::EditColumn) {
        editVlan(index);
    }
}

void VlanPage::editVlan(const QModelIndex& index)
{
    const int id = index.data(VlanModel::IdRole).toInt();
    // The popup gets a copy of the record, so cancelling leaves the model unchanged.
    auto* popup = new VlanPopup(m_vlanModel->vlan(id), m_vlanModel->portsNb(), this);
    if (popup->exec() == QDialog::Accepted) {
        m_vlanModel->setData(index, popup->name(), VlanModel::NameRole);
        m_vlanModel->setData(index, popup->description(), VlanModel::DescriptionRole);
        // The popup's states before and after are compared, so ports the user left alone are not
        // moved. This comes last because setData() sends no change signal, while updatePorts()
        // does for the ports column.
        m_vlanModel->updatePorts(popup->initialStates(), popup->portStates(), id);
    }
    delete popup;
}

} // namespace Cpn
