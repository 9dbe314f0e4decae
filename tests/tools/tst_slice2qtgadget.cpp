// The generator's fixture compiled and run on loopback: push signals whose
// arguments are Slice classes travel as encapsulations and arrive decoded;
// a struct travels by its registered name; the derived proxy re-emits its
// base interface's signals.
#include <gadget/GadgetStream.h>
#include <gadget/proxies_board.h>
#include <gadget/qiceobj_board.h>

#include <Ice/Ice.h>

#include <QtTest>

namespace Gadget
{

// Both coordinates are written as 32-bit values, x before y, whatever integer type the struct
// uses. The reader below must keep the same widths and order.
QDataStream& operator<<(QDataStream& out, const Point& point)
{
    return out << qint32(point.x) << qint32(point.y);
}

QDataStream& operator>>(QDataStream& in, Point& point)
{
    // Reading goes through locals of exactly the width that was written, then converts to the
    // field types. If the stream is too short, the missing coordinate becomes 0 and the stream's
    // status records the failure.
    qint32 x = 0;
    qint32 y = 0;
    in >> x >> y;
    point.x = x;
    point.y = y;
    return in;
}

} // namespace Gadget

namespace
{

// Servant with just enough behaviour for the tests: setTitle() and clear() emit their signals when
// called remotely, while the other signals are emitted on it directly by the test functions.
class Board : public _Gadget_Board
{
public:
    QString getTitle(const Ice::Current&) override { return QString(); }
    void setTitle(const QString& title, const Ice::Current&) override { Q_EMIT titleChanged(title); }
    Gadget::LayoutPtr getLayout(Ice::Long, const Ice::Current&) override { return 0; }
    Gadget::LayoutMap getLayouts(const Ice::Current&) override { return {}; }
    Gadget::BoardList getNeighbours(const Ice::Current&) override { return {}; }
    Gadget::BoardPrx getParent(const Ice::Current&) override { return 0; }
    Gadget::Point place(const Gadget::LayoutPtr&, const Gadget::Point& at, Gadget::Colour, Ice::Int, const Ice::Current&) override
    {
        return at;
    }
    bool rename(const std::string&, const QString&, const Ice::Current&) override { return true; }
    void clear(const Ice::Current&) override { Q_EMIT cleared(); }
};

// The parent stays null unless the caller sets it.
Gadget::LayoutPtr makeLayout(Ice::Long id, const QString& name)
{
    Gadget::LayoutPtr layout = new Gadget::Layout;
    layout->id = id;
    layout->name = name;
    return layout;
}

} // namespace

class tst_Slice2QtGadget : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    // Created in init() and deleted in cleanup(), once the server's communicator is gone and can
    // dispatch nothing more to it.
    Board* _servant = nullptr;
    Ice::CommunicatorPtr _client;
    QSharedPointer<Gadget::ProxyBoard> _proxy;

private Q_SLOTS:
    // Runs before each test function, so every one gets new communicators, a new servant and a new
    // proxy. Server and client have a communicator each, as two processes would.
    void init()
    {
        _server = Ice::initialize();
        QtIce::setCommunicator(_server);
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the timeout is
        // 5000 ms.
        Ice::ObjectAdapterPtr adapter = _server->createObjectAdapterWithEndpoints("Board", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _servant = new Board;
        const Ice::ObjectPrx prx = adapter->add(_servant, Ice::stringToIdentity("board"));
        adapter->activate();

        _client = Ice::initialize();
        // Adapter handed to the proxy for its callbacks. It is activated first, since an Ice
        // adapter dispatches nothing before that.
        Ice::ObjectAdapterPtr callbacks = _client->createObjectAdapter("");
        callbacks->activate();
        // An Ice proxy belongs to the communicator that made it. Passing it through its string
        // form gives one owned by the client, so calls leave through the client's communicator.
        // The unchecked cast makes no remote call.
        _proxy.reset(new Gadget::ProxyBoard(Gadget::BoardPrx::uncheckedCast(_client->stringToProxy(_server->proxyToString(prx))),
                                            callbacks),
                     deleteQIceObjectProxy);
    }

    void cleanup()
    {
        // Teardown runs from the user to the used: the proxy goes while its communicator still
        // exists, then the client, then the server, and the servant last.
        _proxy.clear();
        _client->destroy();
        QtIce::setCommunicator(0);
        _server->destroy();
        delete _servant;
    }

    void classArgumentsArriveDecoded()
    {
        QList<Gadget::LayoutPtr> layouts;
        QList<Gadget::LayoutMap> maps;
        QObject::connect(_proxy.data(), &Gadget::ProxyBoard::layoutChanged, this,
                         [&layouts](Gadget::LayoutPtr l) { layouts.append(l); });
        QObject::connect(_proxy.data(), &Gadget::ProxyBoard::layoutsChanged, this,
                         [&maps](::Gadget::LayoutMap m) { maps.append(m); });
        QCOMPARE(_proxy->getTitle(), QString()); // subscriptions are in place behind this call

        Gadget::LayoutPtr child = makeLayout(2, QStringLiteral("child"));
        // A two-level object graph with a non-ASCII name (è as the UTF-8 bytes C3 A8), so both the
        // nested reference and the string conversion are checked.
        child->parent = makeLayout(1, QString::fromUtf8("p\xC3\xA8re"));
        Q_EMIT _servant->layoutChanged(child);
        Gadget::LayoutMap map;
        map.insert(5, child);
        map.insert(6, child); // one instance, shared by both entries
        Q_EMIT _servant->layoutsChanged(map);

        // Pushed signals arrive asynchronously, so the check is retried for up to 5 seconds while
        // events are processed.
        QTRY_COMPARE_WITH_TIMEOUT(layouts.size(), 1, 5000);
        QCOMPARE(layouts.first()->id, Ice::Long(2));
        QVERIFY(layouts.first()->parent);
        QCOMPARE(layouts.first()->parent->name, QString::fromUtf8("p\xC3\xA8re"));
        QTRY_COMPARE_WITH_TIMEOUT(maps.size(), 1, 5000);
        QCOMPARE(maps.first().keys(), (QList<Ice::Long>{5, 6}));
        // Compares addresses, not contents: the entry shared under keys 5 and 6 must still be one
        // object after decoding, not two equal copies.
        QCOMPARE(maps.first().value(5).get(), maps.first().value(6).get());
        QCOMPARE(maps.first().value(6)->parent->id, Ice::Long(1));
    }

    void undecodableClassArgumentIsDroppedAndLogged()
    {
        int received = 0;
        QObject::connect(_proxy.data(), &Gadget::ProxyBoard::layoutChanged, this, [&received] { ++received; });
        // Must be registered before the call that logs. QtTest also fails the function if this
        // message never comes, so the logging itself is tested.
        QTest::ignoreMessage(QtCriticalMsg, "\"Unable to deserialize signal argument of type 'Gadget::LayoutPtr'. "
                                            "Could not emit signal 'layoutChanged'\"");
        // Calls the proxy's forward() directly, without the server, because the servant's typed
        // signal could not carry undecodable bytes.
        _proxy->forward("layoutChanged(Gadget::LayoutPtr)", "layoutChanged(QByteArray)",
                        QByteArray::fromHex("00000001" "0000000c" "00" "00000003" "010203"), Ice::Current());
        // Lets any queued emission be delivered; without it the count could be 0 merely because
        // nothing had run yet.
        QCoreApplication::processEvents();
        QCOMPARE(received, 0);
    }

    void structAndBaseSignalsArrive()
    {
        QList<Gadget::Point> points;
        QList<Ice::Long> ids;
        QStringList titles;
        int cleared = 0;
        QObject::connect(_proxy.data(), &Gadget::ProxyBoard::moved, this,
                         [&](Ice::Long id, Gadget::Point to, long delta) {
                             // The id and the delta share one list, with the point stored between
                             // them. Once ids holds both values, points has its entry too, so
                             // points.first() below is valid.
                             ids.append(id);
                             points.append(to);
                             ids.append(delta);
                         });
        // Connected through the base proxy's signal on the derived object.
        QObject::connect(_proxy.data(), &Gadget::ProxyPanel::titleChanged, this,
                         [&titles](const QString& t) { titles.append(t); });
        QObject::connect(_proxy.data(), &Gadget::ProxyBoard::cleared, this, [&cleared] { ++cleared; });
        QCOMPARE(_proxy->getTitle(), QString());

        Gadget::Point to;
        to.x = 3;
        to.y = -4;
        // The id needs more than 32 bits and the delta is negative, so a truncated or unsigned
        // conversion on the way would show.
        Q_EMIT _servant->moved(Q_INT64_C(0x123456789), to, -1);
        // Started without waiting for the replies; the signals that the servant emits in response
        // are what is checked.
        _proxy->begin_setTitle(QStringLiteral("t"));
        _proxy->begin_clear();
        QTRY_COMPARE_WITH_TIMEOUT(ids, (QList<Ice::Long>{Q_INT64_C(0x123456789), -1}), 5000);
        QCOMPARE(points.first().x, 3);
        QCOMPARE(points.first().y, -4);
        QTRY_COMPARE_WITH_TIMEOUT(titles, QStringList{"t"}, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(cleared, 1, 5000);
    }

    void voidOperationSucceedsWithoutArgument()
    {
        int succeeded = 0;
        // The operation returns nothing, so the success callback takes no parameter.
        _proxy->begin_clear(this, [&succeeded] { ++succeeded; });
        QTRY_COMPARE_WITH_TIMEOUT(succeeded, 1, 5000);
    }
};

// No window is needed: a core application's event loop is enough to deliver the signals.
QTEST_GUILESS_MAIN(tst_Slice2QtGadget)
#include "tst_slice2qtgadget.moc"
