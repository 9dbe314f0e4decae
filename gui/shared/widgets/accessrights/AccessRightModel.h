// The access-control lists of one catalog item as a table, one row per
// subject: its name, its access level, and an empty column where the editor
// draws the button that takes the access away. It edits a copy: the item's
// own lists never change here, and nothing is sent.
#ifndef CPN_ACCESSRIGHTMODEL_H
#define CPN_ACCESSRIGHTMODEL_H

#include <korrin/accessrights.h>

#include <QAbstractTableModel>
#include <QStringList>

namespace VsrClient
{
class ACLManager;
class CatalogItem;
}

namespace Cpn
{

class AccessRightModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The item is not owned and must outlive the model.
    AccessRightModel(VsrClient::CatalogItem* item, QObject* parent = nullptr);

    // The current session's access-list manager, if any.
    static VsrClient::ACLManager* sessionAclManager();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Korrin::ACLList acls() const;
    void setAcls(const Korrin::ACLList& acls);

    // Appends a list that gives the subject the share rights of the item's
    // kind.
    virtual void addSubject(const Korrin::ACLTargetPtr& target, const QString& subject) = 0;
    // Removes the first list of that target and subject.
    void removeSubject(const Korrin::ACLTargetPtr& target, const QString& subject);

protected:
    void appendShare(const Korrin::ACLTargetPtr& target, const QString& subject, const QStringList& suffixes);

private:
    VsrClient::CatalogItem* item;
    Korrin::ACLList lists;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTMODEL_H
