// The modal "Access Rights" dialog: one access-rights editor per catalog
// item, in tabs, with "Apply to all" copying the lists of the current tab to
// the others. On OK it stores the edited lists into the items and closes as
// accepted only when one of them changed; its callers send the lists.
#ifndef CPN_ACCESSRIGHTDIALOG_H
#define CPN_ACCESSRIGHTDIALOG_H

#include <QDialog>
#include <QVector>

namespace Ui
{
class AccessRightDialog;
}

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class AccessRightDialog : public QDialog
{
    Q_OBJECT

public:
    // The items are not owned and must outlive the dialog.
    AccessRightDialog(const QVector<VsrClient::CatalogItem*>& items, QWidget* parent = nullptr);
    ~AccessRightDialog() override;

public Q_SLOTS:
    void accept() override;

private Q_SLOTS:
    // Gives every other tab the lists of the current one, rewritten for
    // its item.
    void _applyToAll();

private:
    Ui::AccessRightDialog* ui;
    QVector<VsrClient::CatalogItem*> items;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTDIALOG_H
