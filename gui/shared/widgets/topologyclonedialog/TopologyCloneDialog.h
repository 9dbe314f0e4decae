// The clones to make of one catalog topology: full, linked or rebased, with
// or without the MAC addresses of the source, and a name per clone. Names
// that the user has not edited follow the kind (" cloned" or " rebased").
// The dialog sends nothing; its caller requests one clone per name.
#ifndef CPN_TOPOLOGYCLONEDIALOG_H
#define CPN_TOPOLOGYCLONEDIALOG_H

#include <common/entries.h>

#include <QDialog>
#include <QMultiMap>
#include <QString>

namespace Ui
{
class TopologyCloneDialog;
}

namespace VsrClient
{
class TopologyEntry;
}

namespace Cpn
{

class TopologyCloneDialog : public QDialog
{
    Q_OBJECT

public:
    // The entry is read here only.
    TopologyCloneDialog(VsrClient::TopologyEntry* entry, QWidget* parent = nullptr);
    ~TopologyCloneDialog() override;

    // 0 full, 1 linked, 2 rebased.
    int cloneType() const;
    // 2 keeps the MAC addresses, 0 does not.
    int cloneJobFlags() const;
    // One new entry per row, keyed by the source's id and holding the clone
    // name; a key's values come out from the last row to the first.
    QMultiMap<qlonglong, Vsr::TopologyEntryPtr> clones() const;

private:
    void updateCloneNames(bool checked, const QString& suffix);

    Ui::TopologyCloneDialog* ui;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCLONEDIALOG_H
