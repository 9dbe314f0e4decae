// Edits, copy by copy, how a topology archive is imported: each copy's name
// (in the list on the left), whether its machines get new MAC addresses,
// and the access rights it will carry. Talks to no server.
#ifndef CPN_CUSTOMRIGHTDIALOG_H
#define CPN_CUSTOMRIGHTDIALOG_H

#include <common/catalogimporter.h>

#include <QDialog>
#include <QHash>
#include <QModelIndex>

class QCheckBox;
class QStringListModel;

namespace Ui
{
class CustomRightDialog;
}

namespace Cpn
{

class AccessRightWidget;

class CustomRightDialog : public QDialog
{
    Q_OBJECT

public:
    CustomRightDialog(const Vsr::ImportOptionsList& copies, QWidget* parent = nullptr);
    ~CustomRightDialog() override;

    // The copies as edited, in the order given.
    Vsr::ImportOptionsList importOptions() const;

public Q_SLOTS:
    void onTableViewClickedSlot(QModelIndex index);

private:
    Ui::CustomRightDialog* ui;
    QStringListModel* m_names = nullptr;
    QHash<int, AccessRightWidget*> m_rights;
    QHash<int, QCheckBox*> m_macAddresses;
};

} // namespace Cpn

#endif // CPN_CUSTOMRIGHTDIALOG_H
