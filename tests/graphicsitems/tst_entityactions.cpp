// Context-menu actions of the selected scene items: merging the offers of
// several items by key, the menu action that runs every item's offer, and
// the life of dispatchers and handlers.

#include "EntityActionDispatcher.h"
#include "EntityActionHandler.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace Cpn;

namespace {

// One menu entry an item is to offer. The key also serves as the stem of the text and tip, so a
// test can tell from an action's text which offer it came from.
struct Offer
{
    QString key;
    bool disabled;
};

// Handlers come back in the order of the list, and the tests rely on that: a.at(1) is the handler
// of the second offer. Each gets the item as its last constructor argument.
QList<EntityActionHandler *> offers(QObject *item, const QList<Offer> &list)
{
    QList<EntityActionHandler *> handlers;
    for (const Offer &offer : list) {
        auto *handler = new EntityActionHandler(offer.key, QIcon(), offer.key + QStringLiteral(" text"),
                                                offer.key + QStringLiteral(" tip"), QKeySequence(), item);
        handler->setDisabled(offer.disabled);
        handlers.append(handler);
    }
    return handlers;
}

// Runs the deletions posted with deleteLater at once. The tests have no event loop running between
// their steps, so without this call such objects would still exist when the guarded pointers are
// checked.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestEntityActions : public QObject
{
    Q_OBJECT

private slots:
    void onlyKeysEveryItemOffersRemain_data();
    void onlyKeysEveryItemOffersRemain();
    void anItemWithoutOffersEmptiesTheMenu();
    void oneClickRunsEveryItem();
    void conditionalActions();
    void theMenuActionOwnsTheDispatcherAndItsHandlers();
};

// The merged action is enabled as soon as one of the items enables the key. It is disabled only in
// the last row, where both disable it.
void TestEntityActions::onlyKeysEveryItemOffersRemain_data()
{
    QTest::addColumn<bool>("firstDisabled");
    QTest::addColumn<bool>("secondDisabled");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both enable") << false << false << true;
    QTest::newRow("first disables") << true << false << true;
    QTest::newRow("second disables") << false << true << true;
    QTest::newRow("both disable") << true << true << false;
}

void TestEntityActions::onlyKeysEveryItemOffersRemain()
{
    QFETCH(bool, firstDisabled);
    QFETCH(bool, secondDisabled);
    QFETCH(bool, enabled);
    QObject first;
    QObject second;
    // The shared key stands first in one list and second in the other, so a merge by position
    // would not pair the two. k1 and k3 are each offered by one item alone.
    const QList<EntityActionHandler *> a = offers(&first, {{QStringLiteral("k2"), firstDisabled}, {QStringLiteral("k1"), false}});
    const QList<EntityActionHandler *> b = offers(&second, {{QStringLiteral("k3"), false}, {QStringLiteral("k2"), secondDisabled}});
    // Guarded pointers, because the merge gets rid of the handlers it leaves out and plain
    // pointers to them would dangle.
    QPointer<EntityActionHandler> k1 = a.at(1);
    QPointer<EntityActionHandler> k3 = b.at(0);

    const QList<EntityActionDispatcher *> merged = EntityActionDispatcher::mergeActions({a, b});
    QCOMPARE(merged.size(), 1);
    QCOMPARE(merged.first()->key(), QStringLiteral("k2"));
    // The handlers follow the order of the lists passed in: the first item's, then the second's.
    QCOMPARE(merged.first()->handlers(), (QList<EntityActionHandler *>{a.at(0), b.at(1)}));
    QCOMPARE(merged.first()->isKeyDisabled(QStringLiteral("k2")), !enabled);
    flushDeletions();
    QVERIFY(k1.isNull());
    QVERIFY(k3.isNull());

    // From here on the action owns its dispatcher, so deleting the action is the whole clean-up.
    QAction *action = merged.first()->createAction(true);
    QCOMPARE(action->text(), QStringLiteral("k2 text"));
    QCOMPARE(action->toolTip(), QStringLiteral("k2 tip"));
    QCOMPARE(action->isEnabled(), enabled);
    delete action;
}

void TestEntityActions::anItemWithoutOffersEmptiesTheMenu()
{
    QObject wire;
    QObject domain;
    QList<QPointer<EntityActionHandler>> all;
    const QList<EntityActionHandler *> a = offers(&wire, {{QStringLiteral("w0"), false}, {QStringLiteral("w5"), false}});
    for (EntityActionHandler *handler : a)
        all.append(handler);
    // An empty list shares no key with any other, so nothing remains for the menu. The handlers of
    // the other item are then of no use and must go as well.
    QVERIFY(EntityActionDispatcher::mergeActions({a, {}}).isEmpty());
    flushDeletions();
    for (const QPointer<EntityActionHandler> &handler : all)
        QVERIFY(handler.isNull());
}

void TestEntityActions::oneClickRunsEveryItem()
{
    QObject first;
    QObject second;
    // The two items offer the same keys in opposite order, neither of which may decide the order
    // of the result.
    const QList<EntityActionHandler *> a = offers(&first, {{QStringLiteral("b"), false}, {QStringLiteral("a"), false}});
    const QList<EntityActionHandler *> b = offers(&second, {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}});
    const QList<EntityActionDispatcher *> merged = EntityActionDispatcher::mergeActions({a, b});
    // In key order.
    QCOMPARE(merged.size(), 2);
    QCOMPARE(merged.at(0)->key(), QStringLiteral("a"));
    QCOMPARE(merged.at(1)->key(), QStringLiteral("b"));

    // Positions differ per item: key a is at index 1 in the first list and at index 0 in the
    // second. The third spy watches key b, which the click must leave alone.
    QSignalSpy firstRan(a.at(1), &EntityActionHandler::actionTriggered);
    QSignalSpy secondRan(b.at(0), &EntityActionHandler::actionTriggered);
    QSignalSpy otherRan(a.at(0), &EntityActionHandler::actionTriggered);
    QAction *action = merged.at(0)->createAction(true);
    action->trigger();
    QCOMPARE(firstRan.size(), 1);
    QCOMPARE(secondRan.size(), 1);
    QCOMPARE(otherRan.size(), 0);
    delete action;
    // No action was made from the second dispatcher, so nothing owns it and it is deleted by hand.
    delete merged.at(1);
}

void TestEntityActions::conditionalActions()
{
    QObject item;
    EntityActionDispatcher dispatcher;
    auto *handler = new EntityActionHandler(QStringLiteral("c"), QIcon(), QStringLiteral("C"), QString(),
                                            QKeySequence(), &item);
    // A conditional handler makes the argument of createAction count: the same dispatcher gives a
    // disabled action for false and an enabled one for true.
    handler->setConditional(true);
    QVERIFY(dispatcher.addHandler(handler));
    // The first handler fixes the dispatcher's key, and a handler with another key is turned down.
    QVERIFY(!dispatcher.addHandler(new EntityActionHandler(QStringLiteral("other"), QIcon(), QString(), QString(),
                                                           QKeySequence(), &item)));
    QScopedPointer<QAction> refused(dispatcher.createAction(false));
    QVERIFY(!refused->isEnabled());
    QScopedPointer<QAction> allowed(dispatcher.createAction(true));
    QVERIFY(allowed->isEnabled());

    EntityActionDispatcher empty;
    // With no handler there is no text or icon to show, so the result is null and callers have to
    // check for it.
    QVERIFY(!empty.createAction(true));
}

void TestEntityActions::theMenuActionOwnsTheDispatcherAndItsHandlers()
{
    QObject item;
    const QList<EntityActionHandler *> a = offers(&item, {{QStringLiteral("k"), false}});
    const QList<EntityActionDispatcher *> merged = EntityActionDispatcher::mergeActions({a});
    QPointer<EntityActionDispatcher> dispatcher = merged.first();
    QPointer<EntityActionHandler> handler = a.first();
    QAction *action = dispatcher->createAction(true);
    // The menu closes without a choice: its action goes, and with it the
    // dispatcher, then the handlers.
    delete action;
    flushDeletions();
    QVERIFY(dispatcher.isNull());
    // A second round, for deletions that are posted only while the first one destroys the
    // dispatcher.
    flushDeletions();
    QVERIFY(handler.isNull());

    // A handler deleted first leaves its dispatcher at once.
    const QList<EntityActionHandler *> b = offers(&item, {{QStringLiteral("k"), false}});
    EntityActionDispatcher other;
    other.addHandler(b.first());
    delete b.first();
    // No flush comes before the check: the handler has to take itself off the list during its own
    // destruction, or the dispatcher would keep a dangling pointer.
    QVERIFY(other.handlers().isEmpty());
}

QTEST_MAIN(TestEntityActions)
#include "tst_entityactions.moc"
