// The name and entity storage of a wire's entry that is added to the entity
// catalog as a template. The dialog edits the copy its caller prepared; the
// caller submits it after acceptance.
#ifndef CPN_WIREADDTOCATALOGDIALOG_H
#define CPN_WIREADDTOCATALOGDIALOG_H

#include <QDialog>

namespace Ui
{
class WireAddToCatalogDialog;
}

namespace VsrClient
{
class EntityEntry;
}

namespace Cpn
{

class WireAddToCatalogDialog : public QDialog
{
    Q_OBJECT

public:
    // The entry stays the caller's and must hold its data.
    WireAddToCatalogDialog(VsrClient::EntityEntry* entry, QWidget* parent = nullptr);
    ~WireAddToCatalogDialog() override;

private Q_SLOTS:
    void on_buttonBox_accepted();

private:
    Ui::WireAddToCatalogDialog* ui;
    VsrClient::EntityEntry* _entry;
};

} // namespace Cpn

#endif // CPN_WIREADDTOCATALOGDIALOG_H
