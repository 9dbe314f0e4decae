// Confirms moving entity entries to another file storage: lists their
// names and lets the user choose the destination storage.
#ifndef CPN_ENTITYMOVEDIALOG_H
#define CPN_ENTITYMOVEDIALOG_H

#include <QDialog>
#include <QMap>

namespace Ui
{
class EntityMoveDialog;
}

namespace VsrClient
{
class EntityEntry;
}

namespace Cpn
{

class EntityMoveDialog : public QDialog
{
    Q_OBJECT

public:
    EntityMoveDialog(const QMap<qlonglong, VsrClient::EntityEntry*>& entries, QWidget* parent);
    ~EntityMoveDialog() override;

    // The chosen storage as shown; empty without storages.
    QString destination() const;
    // The chosen storage's key, which is what the platform is sent; empty
    // without storages.
    QString destinationKey() const;

private:
    Ui::EntityMoveDialog* form;
};

} // namespace Cpn

#endif // CPN_ENTITYMOVEDIALOG_H
