/*
 * Fills a dialog from one VLAN record and keeps the edited result for its caller. Port states live
 * in m_portModel, which the delegate's editors in column 1 feed through cbChanged, while name and
 * description are copied from the widgets only on acceptance. A cancelled dialog therefore still
 * returns the original name and description, whereas portStates() shows the model as it stands.
 */
#include "VlanPopup.h"
#include "ui_VlanPopup.h"

#include "PortDelegate.h"
#include "PortModel.h"

#include <QComboBox>
#include <QHeaderView>

namespace Cpn
{

VlanPopup::VlanPopup(const VlanRecord& vlan, int portsNb, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::VlanPopup)
    , m_name(vlan.name)
    , m_description(vlan.description)
{
    ui->setupUi(this);
    ui->leID->setText(QString::number(vlan.id));
    ui->leName->setText(vlan.name);
    ui->lineEditDescription->setText(vlan.description);

    m_portModel = new PortModel(portsNb, vlan.id, this);
    m_portModel->setVlan(vlan);
    // Taken after setVlan(), so that the snapshot holds this VLAN's ports; later edits in the
    // model do not alter it.
    m_initialStates = m_portModel->states();

    auto* delegate = new PortDelegate(m_initialStates, vlan.id, this);
    ui->tableViewPorts->setItemDelegate(delegate);
    ui->tableViewPorts->setModel(m_portModel);
    ui->tableViewPorts->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < m_portModel->rowCount(); ++row)
        ui->tableViewPorts->openPersistentEditor(m_portModel->index(row, 1));
    // Connected once the editors are filled, so that filling them changes
    // no state.
    connect(delegate, &PortDelegate::cbChanged, m_portModel, &PortModel::cbChanged);
}

VlanPopup::~VlanPopup()
{
    delete ui;
}

QString VlanPopup::name() const
{
    return m_name;
}

QString VlanPopup::description() const
{
    return m_description;
}

QList<PortState> VlanPopup::initialStates() const
{
    return m_initialStates;
}

QList<PortState> VlanPopup::portStates() const
{
    return m_portModel->states();
}

void VlanPopup::on_buttonBox_accepted()
{
    m_name = ui->leName->text();
    m_description = ui->lineEditDescription->text();
    accept();
}

} // namespace Cpn
