// The layout every generated call object shares: a QObject with exactly two
// signals, succeeded(<result>) first and failed(QSharedPointer<Ice::Exception>)
// second. Use inside a test function; a failed check ends the calling test
// (check QTest::currentTestFailed() afterwards if more follows).
#pragma once

#include <QtTest>

inline void verifyCallObjectLayout(const QMetaObject* meta, const char* className, const char* succeededSignature)
{
    QCOMPARE(meta->className(), className);
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 2);

    const QMetaMethod succeeded = meta->method(meta->methodOffset());
    QCOMPARE(succeeded.methodType(), QMetaMethod::Signal);
    QCOMPARE(succeeded.methodSignature(), QByteArray(succeededSignature));

    const QMetaMethod failed = meta->method(meta->methodOffset() + 1);
    QCOMPARE(failed.methodType(), QMetaMethod::Signal);
    QCOMPARE(failed.methodSignature(), QByteArray("failed(QSharedPointer<Ice::Exception>)"));
}
