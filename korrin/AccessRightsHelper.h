// The local model of access rights: the tree of rights under the root "*",
// conversions between right ids and dotted names, and the string keys that
// name the subject ("u.12", "g.3", "h.2", "o") and the target ("u.12") of
// an access-control list.
//
// The client builds it from the rights and target types that the server
// registered; the registering form starts with "*" alone. It takes no lock:
// one thread at a time.
#ifndef KORRIN_ACCESSRIGHTSHELPER_H
#define KORRIN_ACCESSRIGHTSHELPER_H

#include <korrin/accessrights.h>

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Korrin
{

class AccessRightsHelper : public QObject
{
    Q_OBJECT

public:
    enum SubjectType
    {
        SubjectUser = 0,
        SubjectGroup = 1,
        SubjectHierarchicalSet = 2,
        SubjectOthers = 3,
        SubjectInvalid = 4
    };

    // The client's form: the registered rights and target types as the
    // server sent them. A null right raises IceUtil::NullHandleException.
    AccessRightsHelper(const Korrin::AccessRightList& rights, const Korrin::StringStringMap& targetTypes,
                       QObject* parent = nullptr);
    // The registering form: "*" alone, no target type.
    explicit AccessRightsHelper(QObject* parent = nullptr);
    // Empties every right's child list first, so that parents and children
    // no longer keep each other alive.
    ~AccessRightsHelper() override;

    // Rights; an id of 0 means none.
    Ice::Long addRight(const QString& name, Ice::Long parentId);
    Ice::Long addRootRight();
    void registerRight(const QString& path);
    void addChildRight(Ice::Long parentId, const Korrin::AccessRightPtr& right);
    Korrin::AccessRightList registeredRights() const;
    Korrin::AccessRightPtr rightById(Ice::Long id) const;
    QString rightName(Ice::Long id) const;
    bool hasRight(const QString& name) const;
    Ice::Long rightId(const QString& name) const;
    QStringList nameListFromRights(const Korrin::LongList& ids) const;
    QString nameStringFromRights(const Korrin::LongList& ids) const;
    Korrin::LongList rightsFromNameList(const QStringList& names) const;
    bool matchesNameList(const Korrin::LongList& ids, const QStringList& names) const;
    Korrin::LongList rightWithAncestors(Ice::Long id) const;

    // Subjects: (type, id); (SubjectOthers, -1) for "o", (SubjectInvalid,
    // -1) for a key that does not parse.
    QPair<SubjectType, Ice::Long> subjectFromString(const QString& key) const;

    // Targets.
    void registerTargetType(const QString& typeId, const QString& typeName);
    // (type name, id in decimal); caches the type of a derived class.
    QPair<QString, QString> targetDetailsFromObject(const Korrin::ACLTargetPtr& object);
    QString targetKeyFromObject(const Korrin::ACLTargetPtr& object);
    // (type name, id); (empty, -1) for a key that does not parse.
    QPair<QString, Ice::Long> targetFromString(const QString& key) const;

private:
    void initSubjectLetters();

    Ice::Long _rootRightId = 0;
    Ice::Long _lastId = 0;
    QHash<Ice::Long, Korrin::AccessRightPtr> _rights;
    QHash<QString, Ice::Long> _ids;
    QHash<QString, SubjectType> _subjectWords;
    QHash<QString, SubjectType> _subjectLetters;
    Korrin::StringStringMap _targetTypes;
};

} // namespace Korrin

#endif
