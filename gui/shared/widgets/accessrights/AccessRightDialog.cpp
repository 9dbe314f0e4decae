/*
 * Edits the rights of several items side by side. The tab number is the link between an editor and
 * its item: the constructor adds tabs in item order and accept() pairs them again by index, so the
 * tabs must keep that order.
 */
#include "AccessRightDialog.h"

#include "AccessRightWidget.h"
#include "ui_AccessRightDialog.h"

#include <CapronaSession.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogItem.h>

#include <QPushButton>

namespace Cpn
{

AccessRightDialog::AccessRightDialog(const QVector<VsrClient::CatalogItem*>& items, QWidget* parent) :
    QDialog(parent),
    ui(new Ui::AccessRightDialog),
    items(items)
{
    ui->setupUi(this);
    for(VsrClient::CatalogItem* item : items)
    {
        auto* widget = new AccessRightWidget(this);
        widget->setCatalogItem(item);
        // A null item still gets a tab, with an empty title, so that later tabs keep the index of
        // their item.
        ui->tabWidget->addTab(widget, item ? item->name() : QString());
    }
    // The form must keep its RestoreDefaults button, which is relabelled and used without a null
    // check. With fewer than two items there is no tab to copy to.
    QPushButton* applyToAll = ui->buttonBox->button(QDialogButtonBox::RestoreDefaults);
    applyToAll->setText(tr("Apply to all"));
    applyToAll->setEnabled(items.size() >= 2);
    connect(applyToAll, &QPushButton::clicked, this, &AccessRightDialog::_applyToAll);
}

AccessRightDialog::~AccessRightDialog()
{
    delete ui;
}

void AccessRightDialog::_applyToAll()
{
    auto* source = qobject_cast<AccessRightWidget*>(ui->tabWidget->currentWidget());
    CapronaSession* session = CapronaSession::instance();
    VsrClient::ACLManager* manager = session ? session->aclManager() : nullptr;
    if(!source || !manager)
    {
        return;
    }
    const Korrin::ACLList acls = source->acls();
    for(int tab = 0; tab < ui->tabWidget->count(); ++tab)
    {
        auto* widget = qobject_cast<AccessRightWidget*>(ui->tabWidget->widget(tab));
        if(!widget || widget == source)
        {
            continue;
        }
        // Replaces the tab's lists whole; with three tabs and the second one current, tabs 0 and 2
        // are rewritten.
        widget->setAcls(manager->duplicateACLs(acls, source->catalogItem(), widget->catalogItem()));
    }
}

void AccessRightDialog::accept()
{
    bool changed = false;
    for(int tab = 0; tab < ui->tabWidget->count() && tab < items.size(); ++tab)
    {
        auto* widget = qobject_cast<AccessRightWidget*>(ui->tabWidget->widget(tab));
        // A return of 0 counts as a change. The loop goes on after the first one, so every item
        // gets its lists.
        if(widget && items.at(tab) && items.at(tab)->setAcls(widget->acls()) == 0)
        {
            changed = true;
        }
    }
    if(changed)
    {
        QDialog::accept();
    }
    else
    {
        reject();
    }
}

} // namespace Cpn
