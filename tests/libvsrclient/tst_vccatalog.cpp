// The catalog base without a platform: the table of locked entries as the
// lock and unlock pushes keep it, and what it tells the subclass.
#include <libvsrclient/Catalog.h>

#include <QtTest>

#include <utility>

namespace
{

// A catalog that records what the base asks it to show.
class RecordingCatalog : public VsrClient::Catalog
{
public:
    RecordingCatalog() : VsrClient::Catalog(*new VsrClient::CatalogPrivate, nullptr) {}

    QSharedPointer<Vsr::ProxyCatalog> catalogProxy() const override { return {}; }

    void lock(qlonglong id, int type) { _entryLockedSlot(id, type); }
    void unlock(qlonglong id) { _entryUnlockedSlot(id); }

    QList<QPair<qlonglong, bool>> shown;

protected:
    void _entryChangedSlot(Ice::Long) override {}
    void _entryRemovedSlot(Ice::Long) override {}
    void _entryAddedSlot(Ice::Long) override {}
    void _loadEntries(Korrin::LongList) override {}
    void _setEntryLocked(qlonglong id, bool locked) override { shown.append(qMakePair(id, locked)); }
};

enum Push
{
    Lock1,
    Lock3,
    Unlock
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class tst_VcCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lockTable_data()
    {
        QTest::addColumn<QList<int>>("pushes");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("lockType");
        QTest::addColumn<bool>("shownLocked");

        QTest::newRow("nothing") << QList<int>{} << false << 0 << false;
        QTest::newRow("lock") << QList<int>{ Lock3 } << true << 3 << true;
        QTest::newRow("lock, unlock") << QList<int>{ Lock3, Unlock } << false << 0 << false;
        QTest::newRow("first lock type stays") << QList<int>{ Lock1, Lock3 } << true << 1 << true;
        QTest::newRow("unlock overtakes its lock") << QList<int>{ Unlock, Lock3 } << false << 0 << false;
        QTest::newRow("then a new lock holds") << QList<int>{ Unlock, Lock3, Lock1 } << true << 1 << true;
        QTest::newRow("two early unlocks end one lock") << QList<int>{ Unlock, Unlock, Lock3, Lock1 } << true << 1
                                                          << true;
    }

    void lockTable()
    {
        QFETCH(QList<int>, pushes);
        QFETCH(bool, locked);
        QFETCH(int, lockType);
        QFETCH(bool, shownLocked);

        const qlonglong id = 42;
        RecordingCatalog catalog;
        for(int push : pushes)
        {
            switch(push)
            {
            case Lock1: catalog.lock(id, 1); break;
            case Lock3: catalog.lock(id, 3); break;
            default: catalog.unlock(id); break;
            }
        }
        QCOMPARE(catalog.isEntryLocked(id), locked);
        QCOMPARE(catalog.entryLockType(id), lockType);
        if(!pushes.isEmpty())
        {
            QCOMPARE(catalog.shown.last(), qMakePair(id, shownLocked));
        }
        // Other entries are untouched.
        QVERIFY(!catalog.isEntryLocked(7));
        QCOMPARE(catalog.entryLockType(7), 0);
        for(const auto& shown : catalog.shown)
        {
            QCOMPARE(shown.first, id);
        }
    }

    // Every push is shown to the subclass, whether the entry is cached
    // there or not; the overtaken lock shows locked, then unlocked.
    void everyPushIsShown()
    {
        RecordingCatalog catalog;
        catalog.unlock(5);
        catalog.lock(5, 2);
        const QList<QPair<qlonglong, bool>> expected{ { 5, false }, { 5, true }, { 5, false } };
        QCOMPARE(catalog.shown, expected);
    }
};

QTEST_MAIN(tst_VcCatalog)
#include "tst_vccatalog.moc"
