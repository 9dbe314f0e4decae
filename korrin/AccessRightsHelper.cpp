/*
 * Keeps the access rights in two hashes that must stay in step: _rights from id to right and _ids
 * from name to id. They are filled either from a finished list or by registerRight, which grows
 * the tree prefix by prefix through addRight and addChildRight. The conversions between ids, names
 * and ancestor chains are lookups in these hashes. Subject and target keys are split at the dot
 * and resolved through tables of letters and type names; targetDetailsFromObject also adds to the
 * type table as a side effect.
 */
#include <korrin/AccessRightsHelper.h>
#include <korrin/Logging.h>

#include <IceUtil/Exception.h>

#include <algorithm>

namespace Korrin
{

namespace
{
const char* const RootRightName = "*";
}

// Takes the ids, parents and children as they come and leaves _rootRightId at 0; addRootRight
// would find a listed "*" by name and set it.
AccessRightsHelper::AccessRightsHelper(const Korrin::AccessRightList& rights, const Korrin::StringStringMap& targetTypes,
                                       QObject* parent) :
    QObject(parent),
    _targetTypes(targetTypes)
{
    initSubjectLetters();
    for(const Korrin::AccessRightPtr& right : rights)
    {
        if(!right)
        {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        _rights.insert(right->id, right);
        _ids.insert(right->name, right->id);
        // A right added later gets an id above every id of the list.
        _lastId = std::max(_lastId, right->id);
    }
}

AccessRightsHelper::AccessRightsHelper(QObject* parent) :
    QObject(parent)
{
    initSubjectLetters();
    addRootRight();
}

// Handles given out by rightById or registeredRights may outlive this object, but their rights
// lose their children here.
AccessRightsHelper::~AccessRightsHelper()
{
    for(const Korrin::AccessRightPtr& right : qAsConst(_rights))
    {
        if(right)
        {
            right->children.clear();
        }
    }
}

// Letters stand before an id and words stand alone. subjectFromString picks the table by the
// number of parts, so neither "u" nor "o.5" is a valid subject.
void AccessRightsHelper::initSubjectLetters()
{
    _subjectLetters.insert(QStringLiteral("u"), SubjectUser);
    _subjectLetters.insert(QStringLiteral("g"), SubjectGroup);
    _subjectLetters.insert(QStringLiteral("h"), SubjectHierarchicalSet);
    _subjectWords.insert(QStringLiteral("o"), SubjectOthers);
}

// A known name returns its id, and parentId is then ignored. An unknown parentId leaves the new
// right without a parent, though it is still stored.
Ice::Long AccessRightsHelper::addRight(const QString& name, Ice::Long parentId)
{
    const Ice::Long known = _ids.value(name, 0);
    if(known != 0)
    {
        return known;
    }
    // Incremented before use: in an empty model the first id is 1, and 0 stays free to mean none.
    const Ice::Long id = ++_lastId;
    Korrin::AccessRightPtr right = new Korrin::AccessRight;
    right->id = id;
    right->name = name;
    right->parent = parentId != 0 ? _rights.value(parentId) : Korrin::AccessRightPtr();
    if(parentId != 0)
    {
        addChildRight(parentId, right);
    }
    _rights.insert(id, right);
    _ids.insert(name, id);
    return id;
}

Ice::Long AccessRightsHelper::addRootRight()
{
    _rootRightId = addRight(QLatin1String(RootRightName), 0);
    return _rootRightId;
}

// Adds each missing prefix of the path below the one before it: "a.b" gives "a" under the root,
// then "a.b" under "a". Prefixes already present are reused, since addRight returns their id.
void AccessRightsHelper::registerRight(const QString& path)
{
    if(hasRight(path))
    {
        return;
    }
    QString prefix;
    Ice::Long parent = _rootRightId;
    for(const QString& part : path.split(QLatin1Char('.'), Qt::SkipEmptyParts))
    {
        prefix += part;
        parent = addRight(prefix, parent);
        prefix += QLatin1Char('.');
    }
}

// Fills the parent's child list alone; setting right->parent is left to the caller, as addRight
// does. An unknown parent is ignored.
void AccessRightsHelper::addChildRight(Ice::Long parentId, const Korrin::AccessRightPtr& right)
{
    const auto it = _rights.constFind(parentId);
    if(it != _rights.constEnd() && it.value())
    {
        it.value()->children.append(right);
    }
}

Korrin::AccessRightList AccessRightsHelper::registeredRights() const
{
    return _rights.values();
}

Korrin::AccessRightPtr AccessRightsHelper::rightById(Ice::Long id) const
{
    return _rights.value(id);
}

QString AccessRightsHelper::rightName(Ice::Long id) const
{
    const Korrin::AccessRightPtr right = _rights.value(id);
    return right ? right->name : QString();
}

bool AccessRightsHelper::hasRight(const QString& name) const
{
    return _ids.contains(name);
}

Ice::Long AccessRightsHelper::rightId(const QString& name) const
{
    return _ids.value(name, 0);
}

// Unknown ids are logged and left out, so the result can be shorter than ids and positions need
// not correspond.
QStringList AccessRightsHelper::nameListFromRights(const Korrin::LongList& ids) const
{
    QStringList names;
    for(Ice::Long id : ids)
    {
        const Korrin::AccessRightPtr right = _rights.value(id);
        if(!right)
        {
            qCWarning(lcKorrinAcl) << tr("Invalid access right identifier: %1").arg(id);
            continue;
        }
        names.append(right->name);
    }
    return names;
}

QString AccessRightsHelper::nameStringFromRights(const Korrin::LongList& ids) const
{
    return nameListFromRights(ids).join(QLatin1Char(' '));
}

// Unknown names are dropped silently; the ids come back in ascending order, not in that of the
// names.
Korrin::LongList AccessRightsHelper::rightsFromNameList(const QStringList& names) const
{
    Korrin::LongList ids;
    for(const QString& name : names)
    {
        const auto it = _ids.constFind(name);
        if(it != _ids.constEnd())
        {
            ids.append(it.value());
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool AccessRightsHelper::matchesNameList(const Korrin::LongList& ids, const QStringList& names) const
{
    if(ids.size() != names.size())
    {
        return false;
    }
    for(const QString& name : names)
    {
        if(!ids.contains(rightId(name)))
        {
            return false;
        }
    }
    return true;
}

// The right comes first, its topmost ancestor last: with "*" as 1, "a" as 2 and "a.b" as 3, id 3
// gives 3, 2, 1. An id that is 0 or unknown gives an empty list.
Korrin::LongList AccessRightsHelper::rightWithAncestors(Ice::Long id) const
{
    Korrin::LongList result;
    Ice::Long current = id;
    while(current != 0)
    {
        const Korrin::AccessRightPtr right = _rights.value(current);
        if(!right)
        {
            break;
        }
        result.append(current);
        const Ice::Long next = right->parent ? right->parent->id : 0;
        // A parent chain that loops back is cut where it repeats.
        if(result.contains(next))
        {
            break;
        }
        current = next;
    }
    return result;
}

QPair<AccessRightsHelper::SubjectType, Ice::Long> AccessRightsHelper::subjectFromString(const QString& key) const
{
    const QStringList parts = key.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if(parts.size() == 1)
    {
        return qMakePair(_subjectWords.value(parts.first(), SubjectInvalid), Ice::Long(-1));
    }
    if(parts.size() == 2)
    {
        const SubjectType type = _subjectLetters.value(parts.first(), SubjectInvalid);
        if(type == SubjectInvalid)
        {
            return qMakePair(SubjectInvalid, Ice::Long(-1));
        }
        return qMakePair(type, Ice::Long(parts.at(1).toLongLong()));
    }
    return qMakePair(SubjectInvalid, Ice::Long(-1));
}

void AccessRightsHelper::registerTargetType(const QString& typeId, const QString& typeName)
{
    _targetTypes.insert(typeId, typeName);
}

QPair<QString, QString> AccessRightsHelper::targetDetailsFromObject(const Korrin::ACLTargetPtr& object)
{
    if(!object)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const QString typeId = QString::fromStdString(object->ice_id());
    QString typeName = _targetTypes.value(typeId);
    if(typeName.isEmpty())
    {
        const std::vector<std::string> ids = object->ice_ids();
        // Goes through the object's type ids from the back and takes the first registered one. Its
        // name is then stored under the object's own type id, so the next object of that type is
        // found directly.
        for(auto it = ids.rbegin(); it != ids.rend(); ++it)
        {
            const auto found = _targetTypes.constFind(QString::fromStdString(*it));
            if(found != _targetTypes.constEnd())
            {
                typeName = found.value();
                _targetTypes.insert(typeId, typeName);
                break;
            }
        }
    }
    if(typeName.isEmpty())
    {
        qCWarning(lcKorrinAcl) << tr("Could not build a valid target for object of type '%1'.").arg(typeId);
        return qMakePair(QString(), QString());
    }
    return qMakePair(typeName, QString::number(object->id));
}

QString AccessRightsHelper::targetKeyFromObject(const Korrin::ACLTargetPtr& object)
{
    const QPair<QString, QString> details = targetDetailsFromObject(object);
    QString key = details.first;
    if(!details.first.isEmpty() && !details.second.isEmpty())
    {
        key += QStringLiteral(".%1").arg(details.second);
    }
    return key;
}

// The table is keyed by type id, so the name is searched among the values; an unregistered name
// fails like a malformed key.
QPair<QString, Ice::Long> AccessRightsHelper::targetFromString(const QString& key) const
{
    const QStringList parts = key.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if(parts.size() == 2)
    {
        for(auto it = _targetTypes.constBegin(); it != _targetTypes.constEnd(); ++it)
        {
            if(it.value() == parts.first())
            {
                return qMakePair(parts.first(), Ice::Long(parts.at(1).toLongLong()));
            }
        }
    }
    return qMakePair(QString(), Ice::Long(-1));
}

} // namespace Korrin
