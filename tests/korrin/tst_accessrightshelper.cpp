// The access-rights model: registering rights, names and ids, subject and
// target keys, and the client's form built from the server's lists.
#include <korrin/AccessRightsHelper.h>
#include <korrin/usermanager.h>

#include <QtTest>

// The parsers' results are rebuilt as these pairs before QCOMPARE, which needs the same type on
// both sides.
typedef QPair<int, qlonglong> Subject;
typedef QPair<QString, qlonglong> Target;
// Needed for LongList as a test data column; Qt declares pairs of built-in types by itself.
Q_DECLARE_METATYPE(Korrin::LongList)

namespace
{

// Links both ways: the new right points to its parent and is appended to the parent's children.
// Without a parent it is a root.
Korrin::AccessRightPtr right(Ice::Long id, const QString& name, const Korrin::AccessRightPtr& parent = 0)
{
    Korrin::AccessRightPtr r = new Korrin::AccessRight;
    r->id = id;
    r->name = name;
    r->parent = parent;
    if(parent)
    {
        parent->children.append(r);
    }
    return r;
}

// Makes an object with just its id set, which together with its class is what a target key is
// built from.
template<class T>
IceUtil::Handle<T> target(Ice::Long id)
{
    IceUtil::Handle<T> object = new T;
    object->id = id;
    return object;
}

} // namespace

// Each test builds its own helper, so ids start afresh and can be compared with literal numbers. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class tst_AccessRightsHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registeringBuildsTheTree()
    {
        Korrin::AccessRightsHelper helper;
        QCOMPARE(helper.rightId("*"), Ice::Long(1));
        // Every missing prefix of the dotted name becomes a right of its own. "*" already holds id
        // 1, so the four levels get 2, 3, 4 and 5, each the child of the one before.
        helper.registerRight("korrin.usermanager.user.add");
        QCOMPARE(helper.rightId("korrin"), Ice::Long(2));
        QCOMPARE(helper.rightId("korrin.usermanager"), Ice::Long(3));
        QCOMPARE(helper.rightId("korrin.usermanager.user"), Ice::Long(4));
        QCOMPARE(helper.rightId("korrin.usermanager.user.add"), Ice::Long(5));
        // The first three levels exist already, so just the last part is new: it gets id 6 under
        // parent 4, which now has two children.
        helper.registerRight("korrin.usermanager.user.edit");
        QCOMPARE(helper.rightId("korrin.usermanager.user.edit"), Ice::Long(6));
        QCOMPARE(helper.rightById(6)->parent->id, Ice::Long(4));
        QCOMPARE(helper.rightById(4)->children.size(), 2);
        QCOMPARE(helper.registeredRights().size(), 6);

        // The list starts with the right itself and climbs to "*". An id that is not registered,
        // such as 0 or 99, gives an empty list.
        QCOMPARE(helper.rightWithAncestors(5), (Korrin::LongList{5, 4, 3, 2, 1}));
        QCOMPARE(helper.rightWithAncestors(0), Korrin::LongList());
        QCOMPARE(helper.rightWithAncestors(99), Korrin::LongList());

        // A known name keeps its id and its parent.
        QCOMPARE(helper.addRight("korrin.usermanager", 5), Ice::Long(3));
        QCOMPARE(helper.rightById(3)->parent->id, Ice::Long(2));
        helper.registerRight("korrin.usermanager.user.add");
        QCOMPARE(helper.registeredRights().size(), 6);
    }

    void emptyPartsAreDropped()
    {
        Korrin::AccessRightsHelper helper;
        // Parts "a" and "b" remain, so with "*" there are three rights, and "a.b" has id 3.
        helper.registerRight("a..b");
        QVERIFY(helper.hasRight("a"));
        QVERIFY(helper.hasRight("a.b"));
        // Lookup does not drop empty parts as registering does: the name has to be given in its
        // stored form.
        QVERIFY(!helper.hasRight("a..b"));
        helper.registerRight("a..b");
        QCOMPARE(helper.registeredRights().size(), 3);
        QCOMPARE(helper.rightName(3), QStringLiteral("a.b"));
        // Failed lookups do not throw: an unknown id gives an empty name, and an unknown name
        // gives id 0.
        QCOMPARE(helper.rightName(42), QString());
        QCOMPARE(helper.rightId("zzz"), Ice::Long(0));
    }

    void namesAndIds()
    {
        const Korrin::AccessRightPtr root = right(1, "*");
        Korrin::AccessRightsHelper helper(Korrin::AccessRightList{root, right(3, "a", root), right(7, "b", root)},
                                          Korrin::StringStringMap());
        // Has to come before the call that warns; the test also fails if the warning never
        // appears. The inner quotes are part of the message.
        QTest::ignoreMessage(QtWarningMsg, "\"Invalid access right identifier: 99\"");
        QCOMPARE(helper.nameListFromRights(Korrin::LongList{7, 99}), QStringList{"b"});
        QCOMPARE(helper.nameStringFromRights(Korrin::LongList{3, 7}), QStringLiteral("a b"));
        // Unknown names are skipped without a warning expected here, and the ids come back as 3, 7
        // although "b" was named first.
        QCOMPARE(helper.rightsFromNameList(QStringList{"b", "zzz", "a"}), (Korrin::LongList{3, 7}));
        QCOMPARE(helper.rightsFromNameList(helper.nameStringFromRights(Korrin::LongList{7, 3}).split(' ')),
                 (Korrin::LongList{3, 7}));
        // A right added to the client's form never reuses an id of the list.
        QCOMPARE(helper.addRight("c", 7), Ice::Long(8));
    }

    // Order is free, but the number of names counts: one name does not match two ids, and a single
    // unknown name is enough for a mismatch. Repeats count as names, so "a", "a" is expected to
    // match 3, 7.
    void matchesNameList_data()
    {
        QTest::addColumn<Korrin::LongList>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << Korrin::LongList{3, 7} << QStringList{"a", "b"} << true;
        QTest::newRow("other order") << Korrin::LongList{7, 3} << QStringList{"a", "b"} << true;
        QTest::newRow("shorter") << Korrin::LongList{3, 7} << QStringList{"a"} << false;
        QTest::newRow("repeated") << Korrin::LongList{3, 7} << QStringList{"a", "a"} << true;
        QTest::newRow("unknown name") << Korrin::LongList{3, 7} << QStringList{"a", "zzz"} << false;
    }

    void matchesNameList()
    {
        QFETCH(Korrin::LongList, ids);
        QFETCH(QStringList, names);
        QFETCH(bool, matches);
        Korrin::AccessRightsHelper helper(Korrin::AccessRightList{right(3, "a"), right(7, "b")},
                                          Korrin::StringStringMap());
        QCOMPARE(helper.matchesNameList(ids, names), matches);
    }

    void subjectFromString_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Subject>("subject");
        const int invalid = Korrin::AccessRightsHelper::SubjectInvalid;
        QTest::newRow("user") << "u.15" << Subject(Korrin::AccessRightsHelper::SubjectUser, 15);
        QTest::newRow("group") << "g.3" << Subject(Korrin::AccessRightsHelper::SubjectGroup, 3);
        QTest::newRow("set") << "h.2" << Subject(Korrin::AccessRightsHelper::SubjectHierarchicalSet, 2);
        // "o" is the one subject without an id and yields -1; adding an id, as in "o.1" below,
        // makes the key invalid.
        QTest::newRow("others") << "o" << Subject(Korrin::AccessRightsHelper::SubjectOthers, -1);
        // Empty parts go before the parts are counted: ".u.7." leaves "u" and "7" and is valid,
        // while "u.1.2" leaves three and is not.
        QTest::newRow("empty parts") << ".u.7." << Subject(Korrin::AccessRightsHelper::SubjectUser, 7);
        // Text that is no number yields id 0 but keeps the subject type, so the type alone does
        // not tell a caller that the id was bad.
        QTest::newRow("not a number") << "u.x" << Subject(Korrin::AccessRightsHelper::SubjectUser, 0);
        QTest::newRow("others with id") << "o.1" << Subject(invalid, -1);
        QTest::newRow("api key") << "k.3" << Subject(invalid, -1);
        QTest::newRow("letter alone") << "u" << Subject(invalid, -1);
        QTest::newRow("three parts") << "u.1.2" << Subject(invalid, -1);
        QTest::newRow("upper case") << "U.1" << Subject(invalid, -1);
        QTest::newRow("empty") << "" << Subject(invalid, -1);
    }

    void subjectFromString()
    {
        QFETCH(QString, key);
        QFETCH(Subject, subject);
        Korrin::AccessRightsHelper helper;
        const auto parsed = helper.subjectFromString(key);
        QCOMPARE(Subject(parsed.first, parsed.second), subject);
    }

    // The helper under test knows one type, "::Korrin::User" with the short name "u". Failure is
    // an empty type with id -1, whereas a bad number after a known type gives id 0.
    void targetFromString_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Target>("target");
        QTest::newRow("user") << "u.12" << Target("u", 12);
        QTest::newRow("not a number") << "u.abc" << Target("u", 0);
        QTest::newRow("unknown type") << "x.12" << Target(QString(), -1);
        // The part before the dot is compared with the short names, not with the class ids they
        // are registered for.
        QTest::newRow("type id is no name") << "::Korrin::User.12" << Target(QString(), -1);
        QTest::newRow("type alone") << "u" << Target(QString(), -1);
    }

    void targetFromString()
    {
        QFETCH(QString, key);
        QFETCH(Target, target);
        Korrin::AccessRightsHelper helper(Korrin::AccessRightList(), Korrin::StringStringMap{{"::Korrin::User", "u"}});
        const auto parsed = helper.targetFromString(key);
        QCOMPARE(Target(parsed.first, parsed.second), target);
    }

    void targetKeys()
    {
        Korrin::AccessRightsHelper helper(Korrin::AccessRightList(), Korrin::StringStringMap{{"::Korrin::User", "u"}});
        QCOMPARE(helper.targetKeyFromObject(target<Korrin::User>(12)), QStringLiteral("u.12"));

        // No type for the class nor a base: empty, and a warning each time.
        const QString warning = QStringLiteral("\"Could not build a valid target for object of type '::Korrin::Group'.\"");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // Each expected message is used up by one warning, and both the key and the details lookup
        // below warn, so it is announced twice.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QCOMPARE(helper.targetKeyFromObject(target<Korrin::Group>(4)), QString());
        QCOMPARE(helper.targetDetailsFromObject(target<Korrin::Group>(4)), qMakePair(QString(), QString()));

        // A derived class takes its base's type, and keeps it once cached.
        helper.registerTargetType("::Korrin::ACLTarget", "t");
        QCOMPARE(helper.targetKeyFromObject(target<Korrin::ApiKey>(3)), QStringLiteral("t.3"));
        helper.registerTargetType("::Korrin::ACLTarget", "other");
        // ApiKey was resolved to "t" by the call before the second registration and keeps it, so
        // the key is "t.5" and not "other.5".
        QCOMPARE(helper.targetKeyFromObject(target<Korrin::ApiKey>(5)), QStringLiteral("t.5"));
        // Group's failed lookups above were not remembered: it now finds its base class under the
        // new name.
        QCOMPARE(helper.targetKeyFromObject(target<Korrin::Group>(6)), QStringLiteral("other.6"));

        // A null target throws, unlike an unknown class, which gives a warning and an empty key.
        QVERIFY_EXCEPTION_THROWN(helper.targetKeyFromObject(Korrin::ACLTargetPtr()), IceUtil::NullHandleException);
    }

    void clientFormSharesAndReleasesTheRights()
    {
        const Korrin::AccessRightPtr root = right(1, "*");
        const Korrin::AccessRightPtr child = right(2, "korrin", root);
        {
            // The inner block ends the helper's life before the check that follows it.
            Korrin::AccessRightsHelper helper(Korrin::AccessRightList{root, child}, Korrin::StringStringMap());
            QCOMPARE(helper.rightById(1), root);
            QCOMPARE(helper.rightWithAncestors(2), (Korrin::LongList{2, 1}));
        }
        // Destroying the helper empties the children lists, even of rights the caller still holds.
        // Parent and child refer to each other by counted handles, so without this neither would
        // be freed.
        QVERIFY(root->children.isEmpty());

        // A null entry in the server's list makes the constructor throw.
        QVERIFY_EXCEPTION_THROWN(
            Korrin::AccessRightsHelper(Korrin::AccessRightList{root, Korrin::AccessRightPtr()}, Korrin::StringStringMap()),
            IceUtil::NullHandleException);
    }

    void parentLoopFromTheServerEnds()
    {
        const Korrin::AccessRightPtr a = right(1, "a");
        const Korrin::AccessRightPtr b = right(2, "b", a);
        // right() made a the parent of b; this makes b the parent of a as well, so that climbing
        // from either one never reaches a root.
        a->parent = b;
        Korrin::AccessRightsHelper helper(Korrin::AccessRightList{a, b}, Korrin::StringStringMap());
        // The climb goes from 2 to 1 and stops when it would come to 2 again, so each id is listed
        // once.
        QCOMPARE(helper.rightWithAncestors(2), (Korrin::LongList{2, 1}));
        a->parent = 0; // let the two go
    }
};

// A QCoreApplication is enough, so the test runs without a display. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_AccessRightsHelper)
#include "tst_accessrightshelper.moc"
