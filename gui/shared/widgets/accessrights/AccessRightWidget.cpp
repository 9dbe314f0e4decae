/*
 * Moves subjects between two models that are built for the same item: one behind the rights table,
 * one behind the combo box of candidates. setCatalogItem() has to run first, because it creates
 * both models and settles whether editing is allowed. A click on the push button or on a row's
 * close column then takes the subject out of one model and puts it into the other, and
 * _updateControls() follows each such move.
 */
#include "AccessRightWidget.h"

#include "AccessRightEntryModel.h"
#include "AccessRightFolderModel.h"
#include "AccessRightSubjectModel.h"
#include "ui_AccessRightWidget.h"

#include <CapronaSession.h>
#include <CloseButtonDelegate.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/Entry.h>
#include <libvsrclient/FolderEntry.h>

#include <QHeaderView>

namespace Cpn
{

AccessRightWidget::AccessRightWidget(QWidget* parent) :
    QWidget(parent),
    ui(new Ui::AccessRightWidget)
{
    ui->setupUi(this);
}

AccessRightWidget::~AccessRightWidget()
{
    delete ui;
}

void AccessRightWidget::setCatalogItem(VsrClient::CatalogItem* catalogItem)
{
    item = catalogItem;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::ACLManager* manager = AccessRightModel::sessionAclManager();
    // The null checks come first so that aclTarget() and currentUser() are reached only with an
    // item, a session and a manager. The click slots rely on this stored result and do not ask the
    // manager again.
    editable = item && session && manager && manager->canModifyACLs(item->aclTarget(), session->currentUser());

    AccessRightModel* model = nullptr;
    // A null item fails both casts, so it ends in the branch without a model, where only the
    // controls are updated.
    if(qobject_cast<VsrClient::Entry*>(item))
    {
        model = new AccessRightEntryModel(item, this);
    }
    else if(qobject_cast<VsrClient::FolderEntry*>(item))
    {
        model = new AccessRightFolderModel(item, this);
    }
    if(!model)
    {
        _updateControls();
        return;
    }
    rightsModel = model;
    ui->accessPoliciesTableView->setModel(rightsModel);
    ui->accessPoliciesTableView->resizeColumnToContents(1);

    subjectModel = new AccessRightSubjectModel(item ? item->acls() : Korrin::ACLList(), this);
    subjectModel->sort();
    ui->subjectComboBox->setModel(subjectModel);
    ui->subjectComboBox->setModelColumn(0);

    // Column 2 is the close column. The same number is used for the fixed 16-pixel section below
    // and for the test in the table's click slot, so the three must change together.
    auto* delegate = new CloseButtonDelegate(2, this);
    delegate->setButtonEnabled(editable);
    connect(ui->accessPoliciesTableView, &TableView::cellHovered, delegate, &CloseButtonDelegate::cellHoverTrackingSlot);
    ui->accessPoliciesTableView->setCellHoverTracking(true);
    ui->accessPoliciesTableView->setItemDelegate(delegate);

    QHeaderView* header = ui->accessPoliciesTableView->horizontalHeader();
    // Column 2 is the last section; if it stretched, it would take the spare width that column 1
    // is meant to fill.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(2, 16);
    ui->accessPoliciesTableView->viewport()->setAttribute(Qt::WA_Hover);

    _updateControls();
}

VsrClient::CatalogItem* AccessRightWidget::catalogItem() const
{
    return item;
}

Korrin::ACLList AccessRightWidget::acls() const
{
    return rightsModel ? rightsModel->acls() : Korrin::ACLList();
}

void AccessRightWidget::setAcls(const Korrin::ACLList& acls)
{
    if(!rightsModel || !subjectModel)
    {
        return;
    }
    rightsModel->setAcls(acls);
    subjectModel->reload(acls);
    if(subjectModel->rowCount() > 0)
    {
        ui->subjectComboBox->setCurrentIndex(0);
    }
}

void AccessRightWidget::_updateControls()
{
    if(editable)
    {
        // Sharing the last candidate brings the count to 0 and switches both controls off; taking
        // a subject's access away brings a candidate back and switches them on again.
        const bool candidates = ui->subjectComboBox->count() > 0;
        ui->subjectComboBox->setEnabled(candidates);
        ui->subjectPushButton->setEnabled(candidates);
        return;
    }
    ui->subjectPushButton->setToolTip(tr("You are not allowed to modify access policies for this entry."));
    ui->subjectComboBox->setEnabled(false);
    ui->subjectPushButton->setEnabled(false);
}

void AccessRightWidget::on_subjectPushButton_clicked()
{
    const int current = ui->subjectComboBox->currentIndex();
    if(current < 0 || !editable || !rightsModel || !subjectModel || !item)
    {
        return;
    }
    // Read before removeSubject(), since removing the row changes what the current index refers
    // to.
    const QString subject = ui->subjectComboBox->itemData(current, Qt::UserRole).toString();
    subjectModel->removeSubject(subject);
    rightsModel->addSubject(item->aclTarget(), subject);
    _updateControls();
}

void AccessRightWidget::on_accessPoliciesTableView_clicked(QModelIndex index)
{
    if(!index.isValid() || index.column() != 2 || !editable || !rightsModel || !subjectModel || !item)
    {
        return;
    }
    // The subject is copied out first, because index may no longer be valid once its row has been
    // removed.
    const QString subject = index.data(Qt::UserRole).toString();
    rightsModel->removeSubject(item->aclTarget(), subject);
    VsrClient::ACLManager* manager = AccessRightModel::sessionAclManager();
    // Without a manager to look up the name, the subject's identifier also serves as its shown
    // name.
    subjectModel->addSubject(manager ? manager->subjectName(subject) : subject, subject);
    subjectModel->sort();
    _updateControls();
}

} // namespace Cpn
