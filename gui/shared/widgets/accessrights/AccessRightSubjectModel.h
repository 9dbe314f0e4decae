// The subjects that may be given access to a catalog item: "Everyone", the
// users and the groups known to the client, less those that already have a
// list. Each row is a label and a subject key.
#ifndef CPN_ACCESSRIGHTSUBJECTMODEL_H
#define CPN_ACCESSRIGHTSUBJECTMODEL_H

#include <korrin/accessrights.h>

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QString>

namespace Cpn
{

class AccessRightSubjectModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit AccessRightSubjectModel(const Korrin::ACLList& acls, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Every candidate whose subject has no list among acls: "Everyone",
    // then the users, then the groups, unsorted.
    void reload(const Korrin::ACLList& acls);
    void addSubject(const QString& label, const QString& subject);
    void removeSubject(const QString& subject);
    // Orders the candidates by label.
    void sort();

private:
    QList<QPair<QString, QString>> candidates;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTSUBJECTMODEL_H
