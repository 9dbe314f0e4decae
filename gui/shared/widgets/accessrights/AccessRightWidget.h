// The editor of the access-control lists of one catalog item: the subjects
// that have access with their level, a selector of the subjects that have
// none with a "Share" button, and a close button in each row that takes a
// subject's access away. Whether the logged-in user may change anything is
// decided once, when the item is bound. It talks to no server and never
// changes the item: acls() gives the lists as edited.
#ifndef CPN_ACCESSRIGHTWIDGET_H
#define CPN_ACCESSRIGHTWIDGET_H

#include <korrin/accessrights.h>

#include <QModelIndex>
#include <QWidget>

namespace Ui
{
class AccessRightWidget;
}

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class AccessRightModel;
class AccessRightSubjectModel;

class AccessRightWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AccessRightWidget(QWidget* parent = nullptr);
    ~AccessRightWidget() override;

    // Binds the widget to the item, which must outlive it.
    void setCatalogItem(VsrClient::CatalogItem* item);
    // Null before the first bind.
    VsrClient::CatalogItem* catalogItem() const;
    // The lists as edited; empty while no entry or folder is bound.
    Korrin::ACLList acls() const;
    // Replaces the edited lists and the candidates; nothing while unbound.
    void setAcls(const Korrin::ACLList& acls);

private Q_SLOTS:
    void on_subjectPushButton_clicked();
    void on_accessPoliciesTableView_clicked(QModelIndex index);

private:
    // The selector and Share follow the candidates while the user may
    // edit; otherwise both stay off and Share tells why.
    void _updateControls();

    Ui::AccessRightWidget* ui;
    AccessRightModel* rightsModel = nullptr;
    AccessRightSubjectModel* subjectModel = nullptr;
    bool editable = false;
    VsrClient::CatalogItem* item = nullptr;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTWIDGET_H
