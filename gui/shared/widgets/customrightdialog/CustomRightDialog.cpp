/*
 * Builds one stacked page per import copy, holding a MAC address check box and an access rights
 * editor, and reads the pages back into a new list. The row number ties things together: it is the
 * index of the copy, its name in the model, its page and its key in both hashes. The constructor
 * fills these in one loop and importOptions() joins them again by the same number.
 */
#include "CustomRightDialog.h"

#include "ui_CustomRightDialog.h"

#include <AccessRightWidget.h>

#include <libvsrclient/TopologyEntry.h>

#include <QCheckBox>
#include <QPixmap>
#include <QStringListModel>
#include <QVBoxLayout>

namespace Cpn
{

CustomRightDialog::CustomRightDialog(const Vsr::ImportOptionsList& copies, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CustomRightDialog)
    , m_names(new QStringListModel(this))
{
    ui->setupUi(this);
    QStringList names;
    for (int i = 0; i < copies.size(); ++i) {
        const Vsr::ImportOptions& copy = copies.at(i);
        names.append(copy.name);
        auto* rights = new AccessRightWidget(this);
        m_rights.insert(i, rights);
        auto* macAddresses = new QCheckBox(tr("Generate new mac addresses"), this);
        // Starts ticked whatever copy.flags holds, so an untouched copy comes back with flags 1.
        macAddresses->setChecked(true);
        m_macAddresses.insert(i, macAddresses);
        auto* page = new QWidget(this);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(macAddresses);
        layout->addWidget(rights);
        // Row numbers later pick pages, which needs the form's stacked widget to start without
        // pages of its own.
        ui->stackedWidget->addWidget(page);
        // The editor works on a stand-in entry that carries the copy's
        // lists; it never reaches the platform.
        auto* placeholder = new VsrClient::TopologyEntry(new Vsr::TopologyEntry, QPixmap(), this);
        placeholder->setAcls(copy.acls);
        rights->setCatalogItem(placeholder);
    }
    m_names->setStringList(names);
    ui->tableView->setModel(m_names);
    ui->tableView->selectRow(0);
    ui->stackedWidget->setCurrentIndex(0);
    connect(ui->tableView, &QAbstractItemView::clicked, this, &CustomRightDialog::onTableViewClickedSlot);
}

CustomRightDialog::~CustomRightDialog()
{
    delete ui;
}

void CustomRightDialog::onTableViewClickedSlot(QModelIndex index)
{
    if (index.isValid() && index.row() < m_rights.size())
        ui->stackedWidget->setCurrentIndex(index.row());
}

Vsr::ImportOptionsList CustomRightDialog::importOptions() const
{
    // Fields other than name, acls and flags keep the values of a default-made ImportOptions.
    Vsr::ImportOptionsList copies;
    const QStringList names = m_names->stringList();
    for (int i = 0; i < names.size(); ++i) {
        Vsr::ImportOptions copy;
        copy.name = names.at(i);
        copy.acls = m_rights.value(i) ? m_rights.value(i)->acls() : Korrin::ACLList();
        copy.flags = m_macAddresses.value(i) && m_macAddresses.value(i)->isChecked() ? 1 : 0;
        copies.append(copy);
    }
    return copies;
}

} // namespace Cpn
