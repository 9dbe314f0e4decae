// The asynchronous-call guard: an answer delivered (queued, as the Qt proxies
// deliver them) after the asking object was destroyed is dropped.
#include <libvsrclient/AsyncGuard.h>

#include <QPointer>
#include <QtTest>

#include <functional>

namespace
{

// Stands in for the call object of a Qt proxy: its answer signal reaches the
// success callable queued, in the receiver's thread.
class Answer : public QObject
{
    Q_OBJECT
signals:
    void succeeded(int value);
};

// A watched object that tells how many connections hang on its destroyed().
class Watched : public QObject
{
    Q_OBJECT
public:
    int destroyedReceivers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void answerReachesLivingObject();
    void answerAfterDestructionIsDropped_data();
    void answerAfterDestructionIsDropped();
    void guardianGoesWithLastCopy();
    void storedInStdFunction();
};

void TestGuard::answerReachesLivingObject()
{
    Watched watched;
    QList<int> received;
    Answer answer;
    connect(&answer, &Answer::succeeded, &watched,
            VsrClient::AsyncGuard(&watched, [&received](int v) { received << v; }), Qt::QueuedConnection);
    emit answer.succeeded(7);
    emit answer.succeeded(8);
    QVERIFY(received.isEmpty()); // queued
    QCoreApplication::processEvents();
    QCOMPARE(received, (QList<int>{7, 8}));
}

void TestGuard::answerAfterDestructionIsDropped_data()
{
    QTest::addColumn<int>("calls");
    QTest::newRow("one outstanding call") << 1;
    QTest::newRow("three outstanding calls") << 3;
}

void TestGuard::answerAfterDestructionIsDropped()
{
    QFETCH(int, calls);
    auto* watched = new Watched;
    int ran = 0;
    // The answers' context is not the watched object (as with a proxy call
    // whose context outlives the asker): only the guard can stop them.
    QObject context;
    QList<Answer*> answers;
    for (int i = 0; i < calls; ++i) {
        auto* answer = new Answer;
        connect(answer, &Answer::succeeded, &context,
                VsrClient::AsyncGuard(watched, [&ran](int) { ++ran; }), Qt::QueuedConnection);
        answers << answer;
    }
    QCOMPARE(watched->destroyedReceivers(), calls);
    for (Answer* answer : answers)
        emit answer->succeeded(1);
    delete watched;
    QCoreApplication::processEvents();
    QCOMPARE(ran, 0);
    qDeleteAll(answers);
}

void TestGuard::guardianGoesWithLastCopy()
{
    Watched watched;
    int ran = 0;
    {
        VsrClient::AsyncGuard guard(&watched, [&ran] { ++ran; });
        auto copy = guard;
        QCOMPARE(watched.destroyedReceivers(), 1); // one guardian shared by both copies
        copy();
        guard();
        QCOMPARE(ran, 2);
    }
    // The last copy deleted the guardian, and its connection with it.
    QCOMPARE(watched.destroyedReceivers(), 0);
}

void TestGuard::storedInStdFunction()
{
    int ran = 0;
    std::function<void(const QString&)> f;
    {
        auto* watched = new QObject;
        f = VsrClient::AsyncGuard(watched, [&ran](const QString& s) { ran += s.size(); });
        f(QStringLiteral("abc"));
        delete watched;
    }
    f(QStringLiteral("abcdef"));
    QCOMPARE(ran, 3);
}

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_vcguard.moc"
