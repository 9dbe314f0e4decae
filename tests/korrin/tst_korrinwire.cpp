// Wire form of the framework's values: structs, classes and dictionaries.
#include <korrin/master.h>
#include <korrin/usermanager.h>
#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>

#include <Ice/Ice.h>

#include <QtTest>

namespace
{

// Compares the bytes that values produce on an Ice stream with expected bytes written as spaced
// hex, then reads bytes back and checks the fields. Plain structs and dictionaries go straight to
// a stream, while class instances need an encapsulation and a pass over pending values, which
// writeInstance and readInstance wrap. Several tests alter a correct encoding by hand to check
// that a forged count is refused or an odd value is tolerated. They find the place to alter by
// searching for bytes that sampleUser produces, so its values, the golden bytes and the search
// patterns must change together.
QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray bytesOf(const Ice::OutputStream& os)
{
    // The bytes are copied, so the result stays valid when the stream is gone.
    return QByteArray(reinterpret_cast<const char*>(os.b.begin()), static_cast<int>(os.b.size()));
}

// An input stream over bytes that outlive it.
class Input
{
public:
    Input(const Ice::CommunicatorPtr& c, const QByteArray& bytes) :
        data(bytes),
        stream(c, std::make_pair(reinterpret_cast<const Ice::Byte*>(data.constData()),
                                 reinterpret_cast<const Ice::Byte*>(data.constData()) + data.size()))
    {
    }

    // Must stay declared before stream: members are initialised in order of declaration, and the
    // stream is built on pointers into this array. Changing the array later could move the bytes
    // away from under the stream.
    QByteArray data;
    Ice::InputStream stream;
};

// Writes one class instance the way an operation's parameters carry it.
template<class Ptr>
QByteArray writeInstance(const Ice::CommunicatorPtr& c, const Ptr& v)
{
    Ice::OutputStream os(c);
    os.startEncapsulation();
    os.write(v);
    // Instances still waiting to be written belong inside the encapsulation, so they are flushed
    // before it is closed.
    os.writePendingValues();
    os.endEncapsulation();
    return bytesOf(os);
}

// The counterpart of writeInstance. The stream is given the address of v and may fill it in only
// when the pending values are read, so v must stay in place until then. An instance of an
// unsuitable type ends in an exception, not in a null result.
template<class Ptr>
Ptr readInstance(const Ice::CommunicatorPtr& c, const QByteArray& bytes)
{
    Input in(c, bytes);
    in.stream.startEncapsulation();
    Ptr v;
    in.stream.read(v);
    in.stream.readPendingValues();
    in.stream.endEncapsulation();
    return v;
}

// Small, distinct values make each field easy to find in the encoded bytes. The first and last
// names are left empty and show up as two zero counts.
Korrin::UserPtr sampleUser()
{
    Korrin::UserPtr u = new Korrin::User;
    u->id = 7;
    u->hSetId = 3;
    u->name = QStringLiteral("ab");
    u->isEnabled = true;
    u->createdOn = 1;
    u->modifiedOn = 2;
    u->groups << 5;
    return u;
}

} // namespace

class TestKorrinWire : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr communicator;

private slots:
    void initTestCase()
    {
        // Access rights refer to their parent and their children: the graph
        // has cycles, which Ice 3.7 refuses unless told otherwise.
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.AcceptClassCycles", "1");
        communicator = Ice::initialize(init);
    }

    void cleanupTestCase()
    {
        communicator->destroy();
    }

    // One count byte, five characters of two bytes each and two empty strings of one byte each: 1
    // + 10 + 2 = 13.
    void versionInfoIsThirteenBytes()
    {
        Korrin::VersionInfo v;
        v.version = QStringLiteral("2.7.0");
        Ice::OutputStream os(communicator);
        os.write(v);
        QCOMPARE(bytesOf(os).toHex(' '), hex("05 32 00 2E 00 37 00 2E 00 30 00 00 00").toHex(' '));

        Input in(communicator, bytesOf(os));
        Korrin::VersionInfo back;
        in.stream.read(back);
        QCOMPARE(back.version, v.version);
        // An empty string is read back as empty but not null, so code that tells the two apart
        // sees a value that was set.
        QVERIFY(!back.label.isNull());
        QVERIFY(back.revision.isEmpty());
    }

    void systemInfoLayout()
    {
        Korrin::SystemInfo s;
        s.kernel = QStringLiteral("L");
        s.processors << QStringLiteral("P");
        s.uptime = 1;
        s.cpuLoad = 0;
        s.freeMemory = 2;
        s.totalMemory = 3;
        s.freeSwap = 4;
        s.totalSwap = 5;
        Ice::OutputStream os(communicator);
        os.write(s);
        // The last byte is the count of the disk list, here empty. The forged copy below relies on
        // its being the last.
        QCOMPARE(bytesOf(os).toHex(' '),
                 hex("01 4C 00  01 01 50 00  01 00 00 00  00 00 00 00 00 00 00 00"
                     "02 00 00 00 00 00 00 00  03 00 00 00 00 00 00 00"
                     "04 00 00 00 00 00 00 00  05 00 00 00 00 00 00 00  00").toHex(' '));

        // Three disks announced, room for none (each takes at least 34 bytes).
        QByteArray forged = bytesOf(os);
        forged[forged.size() - 1] = 3;
        // Three disks need at least 3 x 34 = 102 bytes and only 40 follow, so the count must be
        // refused.
        forged.append(QByteArray(40, '\0'));
        Input in(communicator, forged);
        Korrin::SystemInfo back;
        QVERIFY_EXCEPTION_THROWN(in.stream.read(back), Ice::UnmarshalOutOfBoundsException);
    }

    void defaultsAreSet()
    {
        Korrin::UserPtr u = new Korrin::User;
        QCOMPARE(u->id, Ice::Long(0));
        // The one id that starts at -1 and not at 0. Plain numbers and flags hold no defined value
        // unless the class sets them, so these checks guard its initialisers.
        QCOMPARE(u->hSetId, Ice::Long(-1));
        QVERIFY(u->name.isEmpty());
        QVERIFY(u->groups.isEmpty());
        QCOMPARE(u->isEnabled, false);
        QCOMPARE(u->createdOn, Ice::Long(0));
    }

    void userInstanceGoldenBytes()
    {
        const QByteArray wire = writeInstance(communicator, sampleUser());
        // After the encapsulation header (size, encoding 1.1): the instance
        // marker, the User slice (type id as a string, not last), then the
        // ACLTarget slice (compact format: no type id, last).
        QByteArray expected = hex("01"                                   // inline instance
                                  "01" "0E") + QByteArray("::Korrin::User")  // flags: type id string; id
                              + hex("02 61 00 62 00"                       // name "ab"
                                    "01"                                   // isEnabled
                                    "01 00 00 00 00 00 00 00"              // createdOn
                                    "02 00 00 00 00 00 00 00"              // modifiedOn
                                    "01 05 00 00 00 00 00 00 00"           // groups [5]
                                    "00 00"                                // first and last name
                                    "20"                                   // last slice
                                    "07 00 00 00 00 00 00 00"              // id
                                    "03 00 00 00 00 00 00 00");            // hSetId
        // The first six bytes are the encapsulation header. Comparing as spaced hex makes a
        // mismatch readable in the test output.
        QCOMPARE(wire.mid(6).toHex(' '), expected.toHex(' '));

        Korrin::UserPtr back = readInstance<Korrin::UserPtr>(communicator, wire);
        QVERIFY(back);
        QCOMPARE(back->name, QStringLiteral("ab"));
        QCOMPARE(back->groups, QList<Ice::Long>() << 5);
        QCOMPARE(back->id, Ice::Long(7));
        QCOMPARE(back->hSetId, Ice::Long(3));

        Korrin::UserPtr big = sampleUser();
        // Needs more than 32 bits: a reader that kept only the low half would return 0x3456789A.
        big->createdOn = Q_INT64_C(0x123456789A);
        QCOMPARE(readInstance<Korrin::UserPtr>(communicator, writeInstance(communicator, big))->createdOn,
                 Q_INT64_C(0x123456789A));
    }

    void forgedGroupCountIsRefused()
    {
        QByteArray wire = writeInstance(communicator, sampleUser());
        // Replace the one-byte group count (01) by the five-byte form of
        // 2147483647.
        const QByteArray groups = hex("01 05 00 00 00 00 00 00 00");
        // The pattern is the count 01 followed by the single group id 5 in eight bytes, so the
        // position found is that of the count.
        const int at = wire.indexOf(groups);
        QVERIFY(at > 0);
        // FF announces that the size follows as four bytes, low byte first. One byte becomes five,
        // so the body grows by four.
        wire.replace(at, 1, hex("FF FF FF FF 7F"));
        // Keep the encapsulation size consistent with the longer body.
        const qint32 size = wire.size();
        // The size at the front counts the whole encapsulation, its own header included, so it
        // equals the length of the array. With it corrected, the group count is the only thing
        // wrong.
        std::memcpy(wire.data(), &size, 4);
        QVERIFY_EXCEPTION_THROWN(readInstance<Korrin::UserPtr>(communicator, wire),
                                 Ice::UnmarshalOutOfBoundsException);
    }

    void nonZeroBoolReadsTrue()
    {
        QByteArray wire = writeInstance(communicator, sampleUser());
        // The pattern starts at the letter b of the name (62 00), goes on with isEnabled (01) and
        // ends in the first bytes of createdOn, so the flag lies two bytes after the start.
        const int at = wire.indexOf(hex("62 00 01 01 00 00 00"));
        QVERIFY(at > 0);
        wire[at + 2] = char(0x7F);
        QVERIFY(readInstance<Korrin::UserPtr>(communicator, wire)->isEnabled);
    }

    void otherClassWhereUserIsExpected()
    {
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->key = QStringLiteral("k");
        // The same bytes are read twice: refused as a User, accepted as the common base ACLTarget.
        // In the second case the instance is still a complete ApiKey, not cut down to the base.
        const QByteArray wire = writeInstance(communicator, key);
        QVERIFY_EXCEPTION_THROWN(readInstance<Korrin::UserPtr>(communicator, wire),
                                 Ice::UnexpectedObjectException);
        QVERIFY(readInstance<Korrin::ACLTargetPtr>(communicator, wire)->ice_isA("::Korrin::ApiKey"));
    }

    void cloneIsIndependent()
    {
        Korrin::UserPtr u = sampleUser();
        // ice_clone returns a handle of the base type, so it has to be cast back.
        Korrin::UserPtr copy = Korrin::UserPtr::dynamicCast(u->ice_clone());
        copy->name = QStringLiteral("other");
        QCOMPARE(u->name, QStringLiteral("ab"));
        Korrin::GroupPtr g = new Korrin::Group;
        QVERIFY(g->ice_isA("::Korrin::ACLTarget"));
        QVERIFY(!g->ice_isA("::Korrin::User"));
    }

    // A right and its children refer to each other: the list elements are
    // patched in place once the whole graph has been read.
    void accessRightListIsPatchedInPlace()
    {
        Korrin::AccessRightPtr parent = new Korrin::AccessRight;
        parent->id = 1;
        parent->name = QStringLiteral("a");
        Korrin::AccessRightList children;
        for(int i = 0; i < 3; ++i)
        {
            Korrin::AccessRightPtr child = new Korrin::AccessRight;
            child->id = 10 + i;
            child->name = QStringLiteral("a.%1").arg(i);
            child->parent = parent;
            children << child;
        }
        parent->children = children;

        Ice::OutputStream os(communicator);
        os.startEncapsulation();
        Korrin::AccessRightList all;
        // The parent comes first and the children follow in order, so child i is expected at index
        // i + 1 with id 10 + i.
        all << parent << children;
        os.write(all);
        os.writePendingValues();
        os.endEncapsulation();

        Input in(communicator, bytesOf(os));
        in.stream.startEncapsulation();
        Korrin::AccessRightList back;
        // The elements may still be null after this call. The list must not be changed before the
        // pending values are read, since they are patched at their addresses inside it.
        in.stream.read(back);
        in.stream.readPendingValues();
        in.stream.endEncapsulation();

        QCOMPARE(back.size(), 4);
        QCOMPARE(back[0]->children.size(), 3);
        for(int i = 0; i < 3; ++i)
        {
            QCOMPARE(back[i + 1]->id, Ice::Long(10 + i));
            // Pointers are compared, not fields: the graph must come back as the same four shared
            // instances, not as equal copies.
            QVERIFY(back[i + 1]->parent.get() == back[0].get());
            QVERIFY(back[0]->children[i].get() == back[i + 1].get());
        }
        // Break the cycles so the instances are freed.
        back[0]->children.clear();
        // The handles count references, so a parent and child that hold each other would never be
        // released. The graph that was written needs this as much as the one that was read.
        parent->children.clear();
    }

    void nodeInfoMapRepeatedKeyKeepsLast()
    {
        Ice::OutputStream os(communicator);
        // The dictionary is written by hand, size first and then key and value in turn, because a
        // map cannot hold the key "n" twice.
        os.writeSize(2);
        os.write(QStringLiteral("n"));
        // Parsing a proxy opens no connection, so nothing has to listen at this address. The
        // identity name is what tells the two entries apart.
        os.write(communicator->stringToProxy("first:tcp -h 127.0.0.1 -p 1"));
        os.write(QStringLiteral("n"));
        os.write(communicator->stringToProxy("second:tcp -h 127.0.0.1 -p 1"));
        Input in(communicator, bytesOf(os));
        Korrin::NodeInfoMap m;
        in.stream.read(m);
        QCOMPARE(int(m.size()), 1);
        QCOMPARE(QString::fromStdString(m.begin()->second->ice_getIdentity().name), QStringLiteral("second"));

        Ice::OutputStream empty(communicator);
        empty.write(Korrin::NodeInfoMap());
        QCOMPARE(bytesOf(empty), hex("00"));
    }
};

QTEST_GUILESS_MAIN(TestKorrinWire)
#include "tst_korrinwire.moc"
