// Proxies read from the wire: the endpoint count a proxy announces is
// checked against the bytes left before Ice reserves room for it.
#include <QtIce/ProxyEncoding.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The start of a proxy "a" as encoding 1.1 writes it: identity name "a",
// empty category, no facet, twoway, not secure, protocol 1.0, encoding 1.1.
QByteArray proxyHead()
{
    return hex("01 61 00 00 00 00 01 00 01 01");
}

// The address space this process has mapped now, in bytes.
rlim_t mappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if(!statm.open(QIODevice::ReadOnly))
    {
        return 0;
    }
    const QByteArray pages = statm.readAll().split(' ').value(0);
    return rlim_t(pages.toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Caps the address space while it lives to what is mapped now plus the
// room given, so that an attempt to reserve gigabytes fails at once instead
// of depending on the machine's memory. Counted from what is mapped: an
// instrumented build maps terabytes of shadow memory before main.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(rlim_t room)
    {
        getrlimit(RLIMIT_AS, &_saved);
        rlimit capped = _saved;
        capped.rlim_cur = mappedBytes() + room;
        if(_saved.rlim_cur != RLIM_INFINITY && capped.rlim_cur > _saved.rlim_cur)
        {
            capped.rlim_cur = _saved.rlim_cur;
        }
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &_saved); }

private:
    rlimit _saved;
};

} // namespace

class tst_ProxyEncoding : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _communicator;

    Ice::ObjectPrx read(const QByteArray& bytes, size_t* consumed = nullptr)
    {
        const Ice::Byte* b = reinterpret_cast<const Ice::Byte*>(bytes.constData());
        Ice::InputStream in(_communicator, std::make_pair(b, b + bytes.size()));
        Ice::ObjectPrx proxy;
        in.read(proxy);
        if(consumed)
        {
            *consumed = in.pos();
        }
        return proxy;
    }

private Q_SLOTS:
    void initTestCase() { _communicator = Ice::initialize(); }
    void cleanupTestCase() { _communicator->destroy(); }

    void readsProxies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("proxy");
        QTest::newRow("null proxy") << hex("00 00") << QString();
        // Written by Ice from its text form.
        QTest::newRow("one tcp endpoint") << QByteArray() << QStringLiteral("a -t -e 1.1:tcp -h 127.0.0.1 -p 4061 -t 1000");
        QTest::newRow("indirect, no endpoint") << (proxyHead() + hex("00 02 61 64")) << QStringLiteral("a -t -e 1.1 @ ad");
    }

    void readsProxies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, proxy);
        if(bytes.isEmpty())
        {
            Ice::OutputStream out(_communicator);
            out.write(_communicator->stringToProxy(proxy.toStdString()));
            bytes = QByteArray(reinterpret_cast<const char*>(out.b.begin()), static_cast<int>(out.b.size()));
        }
        size_t consumed = 0;
        const Ice::ObjectPrx back = read(bytes, &consumed);
        QCOMPARE(consumed, static_cast<size_t>(bytes.size()));
        QCOMPARE(back ? QString::fromStdString(_communicator->proxyToString(back)) : QString(), proxy);
    }

    void refusesForgedCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 1979711487 endpoints: Ice alone would reserve 16 GB for them.
        QTest::newRow("two billion endpoints") << (proxyHead() + hex("FF FF FF FF 75") + QByteArray(16, '\0'));
        QTest::newRow("empty name, a category: not a null proxy")
            << (hex("00 01 63 00 00 00 01 00 01 01") + hex("FF FF FF FF 75") + QByteArray(16, '\0'));
        QTest::newRow("two endpoints, room for one")
            << (proxyHead() + hex("02 01 00 06 00 00 00 01 01") + QByteArray(4, '\0'));
        QTest::newRow("cut short before the count") << proxyHead().left(8);
    }

    void refusesForgedCounts()
    {
        QFETCH(QByteArray, bytes);
        AddressSpaceCap cap(rlim_t(4) << 30);
        QVERIFY_EXCEPTION_THROWN(read(bytes), Ice::UnmarshalOutOfBoundsException);
    }
};

QTEST_GUILESS_MAIN(tst_ProxyEncoding)
#include "tst_proxyencoding.moc"
