// The displays, the console views and the view factory, offscreen: the
// picture a display keeps, the pointer and wheel events a view makes, the
// Ctrl+Alt sequences, the keys of the console keyboard capture, the
// clipboard kept to the focused console, file drops and the pairing of
// displays with views.
#include <ImageDisplay.h>
#include <ImageRemoteView.h>
#include <KeyboardEventFilter.h>
#include <RemoteViewFactory.h>
#include <WidgetDisplay.h>
#include <WidgetRemoteView.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <xcb/xcb.h>

using namespace RemoteAccess;

namespace
{

// Every pixel of the image has that colour.
bool allPixels(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

QList<KeyInfo> keys(const QSignalSpy& spy)
{
    QList<KeyInfo> found;
    for (const QList<QVariant>& arguments : spy)
        found.append(arguments.at(0).value<KeyInfo>());
    return found;
}

MouseInfo mouseInfo(int x, int y, int button, int type)
{
    MouseInfo info;
    info.x = x;
    info.y = y;
    info.button = button;
    info.type = type;
    return info;
}

// A display class the factory does not know.
class OtherDisplay : public ImageDisplay
{
    Q_OBJECT
};

} // namespace

class tst_RemoteViews : public QObject
{
    Q_OBJECT

    // A shown view that has the keyboard focus.
    ImageRemoteView* focusedView(QWidget* window)
    {
        auto* view = new ImageRemoteView(window);
        view->resize(100, 100);
        window->show();
        QApplication::setActiveWindow(window);
        view->setFocus(Qt::OtherFocusReason);
        if (!QTest::qWaitFor([view] { return view->hasFocus(); }, 5000))
            return nullptr;
        return view;
    }

private slots:
    // The picture a display keeps: black 800 x 600 to start with, black at
    // a new size, changed exactly where a region arrives, and back to the
    // start after a clear. A widget display has a black 200 x 200 picture.
    void displayPicture()
    {
        ImageDisplay display;
        QImage shot = display.screenshot();
        QCOMPARE(shot.size(), QSize(800, 600));
        QCOMPARE(shot.format(), QImage::Format_RGB32);
        QVERIFY(allPixels(shot, qRgb(0, 0, 0)));

        Q_EMIT display.sizeChanged(QSize(1024, 768));
        shot = display.screenshot();
        QCOMPARE(shot.size(), QSize(1024, 768));
        QVERIFY(allPixels(shot, qRgb(0, 0, 0)));

        QImage region(10, 10, QImage::Format_RGB32);
        region.fill(qRgb(200, 10, 20));
        Q_EMIT display.imageChanged(region, 5, 5, 10, 10);
        shot = display.screenshot();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool inside = x >= 5 && x <= 14 && y >= 5 && y <= 14;
                QCOMPARE(shot.pixel(x, y), inside ? qRgb(200, 10, 20) : qRgb(0, 0, 0));
            }
        }

        Q_EMIT display.clearImaged();
        shot = display.screenshot();
        QCOMPARE(shot.size(), QSize(800, 600));
        QVERIFY(allPixels(shot, qRgb(0, 0, 0)));

        QWidget widget;
        const QImage widgetShot = WidgetDisplay(&widget).screenshot();
        QCOMPARE(widgetShot.size(), QSize(200, 200));
        QCOMPARE(widgetShot.format(), QImage::Format_ARGB32);
        QVERIFY(allPixels(widgetShot, qRgb(0, 0, 0)));
    }

    // What the view paints: sized to the console on a size change, a region
    // drawn in place, black after a clear at the same size.
    void viewPicture()
    {
        ImageRemoteView view;
        view.sizeChange(QSize(64, 48));
        QCOMPARE(view.size(), QSize(64, 48));
        QImage region(4, 4, QImage::Format_RGB32);
        region.fill(qRgb(0, 255, 0));
        view.imageReceive(region, 10, 20, 4, 4);
        QImage painted = view.grab().toImage();
        QCOMPARE(QColor(painted.pixel(11, 21)), QColor(0, 255, 0));
        view.clearImage();
        painted = view.grab().toImage();
        QCOMPARE(painted.size(), QSize(64, 48));
        QCOMPARE(QColor(painted.pixel(11, 21)), QColor(Qt::black));
    }

    // Pointer events in console pixels: positions rounded halves upward,
    // wheel positions truncated toward zero, the wheel's direction from its
    // one delta, buttons 1 to 3 and 0 for any other.
    void pointerEvents_data()
    {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("wheelDelta");
        QTest::addColumn<MouseInfo>("expected");

        const int none = Qt::NoButton;
        QTest::newRow("press rounds halves up")
            << int(QEvent::MouseButtonPress) << QPointF(10.5, 20.4) << int(Qt::LeftButton) << int(Qt::LeftButton) << 0
            << mouseInfo(11, 20, 1, MouseInfo::Press);
        QTest::newRow("minus a half goes to zero")
            << int(QEvent::MouseButtonPress) << QPointF(-0.5, 3.5) << int(Qt::RightButton) << int(Qt::RightButton) << 0
            << mouseInfo(0, 4, 3, MouseInfo::Press);
        QTest::newRow("negative positions")
            << int(QEvent::MouseButtonRelease) << QPointF(-1.5, -0.6) << int(Qt::LeftButton) << none << 0
            << mouseInfo(-1, -1, 1, MouseInfo::Release);
        QTest::newRow("back button is none") << int(QEvent::MouseButtonPress) << QPointF(1, 2) << int(Qt::BackButton)
                                             << int(Qt::BackButton) << 0 << mouseInfo(1, 2, 0, MouseInfo::Press);
        QTest::newRow("middle double click")
            << int(QEvent::MouseButtonDblClick) << QPointF(3, 4) << int(Qt::MiddleButton) << int(Qt::MiddleButton) << 0
            << mouseInfo(3, 4, 2, MouseInfo::DoubleClick);
        QTest::newRow("move with left held") << int(QEvent::MouseMove) << QPointF(7, 8) << int(Qt::NoButton)
                                             << int(Qt::LeftButton) << 0 << mouseInfo(7, 8, 0, MouseInfo::Move);
        QTest::newRow("wheel up truncates") << int(QEvent::Wheel) << QPointF(10.9, 20.9) << int(Qt::NoButton) << none
                                            << 120 << mouseInfo(10, 20, 0, MouseInfo::WheelUp);
        QTest::newRow("wheel of no delta is up") << int(QEvent::Wheel) << QPointF(1, 1) << int(Qt::NoButton) << none
                                                 << 0 << mouseInfo(1, 1, 0, MouseInfo::WheelUp);
        QTest::newRow("wheel down") << int(QEvent::Wheel) << QPointF(2, 3) << int(Qt::NoButton) << none << -120
                                    << mouseInfo(2, 3, 0, MouseInfo::WheelDown);
    }

    void pointerEvents()
    {
        QFETCH(int, eventType);
        QFETCH(QPointF, position);
        QFETCH(int, button);
        QFETCH(int, buttons);
        QFETCH(int, wheelDelta);
        QFETCH(MouseInfo, expected);

        ImageRemoteView view;
        view.sizeChange(QSize(100, 100));
        QSignalSpy sent(&view, &ImageRemoteView::mouseEvent);
        if (eventType == int(QEvent::Wheel)) {
            QWheelEvent event(position, view.mapToGlobal(position.toPoint()), QPoint(), QPoint(0, wheelDelta),
                              Qt::MouseButtons(buttons), Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &event);
        } else {
            QMouseEvent event(QEvent::Type(eventType), position, Qt::MouseButton(button), Qt::MouseButtons(buttons),
                              Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).value<MouseInfo>(), expected);
    }

    // Ctrl+Alt+key from the Send Keys menu: Ctrl, Alt and the key pressed,
    // then released in that order; a widget that is no image view, or none,
    // sends nothing.
    void ctrlAltKey()
    {
        ImageRemoteView view;
        QSignalSpy sent(&view, &ImageRemoteView::keyEvent);
        ImageRemoteView::sendCtrlAltKey(&view, 0x53);
        const QList<KeyInfo> expected{ { 0x1D, true },  { 0x38, true },  { 0x53, true },
                                       { 0x1D, false }, { 0x38, false }, { 0x53, false } };
        QCOMPARE(keys(sent), expected);

        WidgetRemoteView widgetView;
        ImageRemoteView::sendCtrlAltKey(&widgetView, 0x53);
        ImageRemoteView::sendCtrlAltKey(nullptr, 0x53);
        QCOMPARE(sent.count(), 6);
    }

    // X keycodes to set-1 scan codes: plain keys keep their code, E0 keys
    // get 0x100 added, keys without a code give 0.
    void scanCodes_data()
    {
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<quint32>("scanCode");
        QTest::newRow("Escape") << 9u << 0x01u;
        QTest::newRow("A") << 38u << 0x1Eu;
        QTest::newRow("F1") << 67u << 59u;
        QTest::newRow("F10") << 76u << 68u;
        QTest::newRow("Num Lock") << 77u << 0x45u;
        QTest::newRow("Right Shift") << 62u << 0x36u;
        QTest::newRow("F11") << 95u << 87u;
        QTest::newRow("F12") << 96u << 88u;
        QTest::newRow("keypad Enter") << 104u << 0x11Cu;
        QTest::newRow("Right Ctrl") << 105u << 0x11Du;
        QTest::newRow("Right Alt") << 108u << 0x138u;
        QTest::newRow("Up") << 111u << 0x148u;
        QTest::newRow("Delete") << 119u << 0x153u;
        QTest::newRow("left Windows") << 133u << 0x15Bu;
        QTest::newRow("Pause") << 127u << quint32(KeyInfo::Pause);
        QTest::newRow("Play/Pause") << 172u << 0x122u;
        QTest::newRow("Calculator") << 148u << 0x121u;
        QTest::newRow("Volume Up") << 123u << 0x130u;
        QTest::newRow("no key code") << 0u << 0u;
        QTest::newRow("unknown key") << 255u << 0u;
    }

    void scanCodes()
    {
        QFETCH(quint32, keycode);
        QFETCH(quint32, scanCode);
        QCOMPARE(KeyboardEventFilter::scanCodeOfKeycode(keycode), scanCode);
    }

    // The capture's key decision: a focused image view gets every key, but
    // a Shift+F11 press asks for full screen instead; the release of F11
    // and F11 without Shift are keys like any other; any other widget gets
    // nothing. X key events reach the view through the native filter, but
    // for keys that the guest cannot receive.
    void capturedKeys()
    {
        QWidget window;
        ImageRemoteView* view = focusedView(&window);
        QVERIFY(view);
        QSignalSpy sent(view, &ImageRemoteView::keyEvent);
        QSignalSpy fullscreen(view, &RemoteView::requestFullscreen);

        QVERIFY(KeyboardEventFilter::deliverKey(view, 0x2A, true, true));
        QVERIFY(KeyboardEventFilter::deliverKey(view, 0x57, true, true));
        QVERIFY(KeyboardEventFilter::deliverKey(view, 0x57, false, true));
        QVERIFY(KeyboardEventFilter::deliverKey(view, 0x57, true, false));
        QCOMPARE(fullscreen.count(), 1);
        QCOMPARE(keys(sent), (QList<KeyInfo>{ { 0x2A, true }, { 0x57, false }, { 0x57, true } }));
        QWidget other;
        QVERIFY(!KeyboardEventFilter::deliverKey(&other, 0x1E, true, false));

        // Alt+Tab as X reports it: Alt and Tab pressed, then released.
        sent.clear();
        KeyboardEventFilter filter;
        long result = 0;
        for (const auto& key :
             { qMakePair(64, true), qMakePair(23, true), qMakePair(23, false), qMakePair(64, false) }) {
            xcb_key_press_event_t event{};
            event.response_type = key.second ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
            event.detail = xcb_keycode_t(key.first);
            QVERIFY(filter.nativeEventFilter("xcb_generic_event_t", &event, &result));
            QVERIFY(!filter.nativeEventFilter("windows_generic_MSG", &event, &result));
        }
        QCOMPARE(keys(sent), (QList<KeyInfo>{ { 0x38, true }, { 0x0F, true }, { 0x0F, false }, { 0x38, false } }));
        xcb_generic_event_t expose{};
        expose.response_type = XCB_EXPOSE;
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &expose, &result));

        // A key no PC keyboard has is not taken from the desktop; Pause is.
        sent.clear();
        xcb_key_press_event_t unknown{};
        unknown.response_type = XCB_KEY_PRESS;
        unknown.detail = 255;
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &unknown, &result));
        xcb_key_press_event_t pause{};
        pause.response_type = XCB_KEY_PRESS;
        pause.detail = 127;
        QVERIFY(filter.nativeEventFilter("xcb_generic_event_t", &pause, &result));
        QCOMPARE(keys(sent), (QList<KeyInfo>{ { KeyInfo::Pause, true } }));
        // Nor is it taken from the application without the capture.
        QKeyEvent media(QEvent::KeyPress, Qt::Key_Launch0, Qt::NoModifier, 255, 0, 0);
        QCoreApplication::sendEvent(view, &media);
        QVERIFY(!media.isAccepted());

        // With the focus elsewhere, keys pass.
        view->clearFocus();
        xcb_key_press_event_t press{};
        press.response_type = XCB_KEY_PRESS;
        press.detail = 38;
        QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", &press, &result));
    }

    // The clipboard is shared with the focused console only: its guest's
    // text replaces the local clipboard and a local change goes to it; an
    // unfocused console neither sets nor gets anything.
    void clipboardFollowsFocus()
    {
        QWidget window;
        ImageRemoteView* focused = focusedView(&window);
        QVERIFY(focused);
        auto* other = new ImageRemoteView(&window);
        other->show();
        focused->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focused->hasFocus());
        QSignalSpy focusedSent(focused, &ImageRemoteView::clipboardDataEvent);
        QSignalSpy otherSent(other, &ImageRemoteView::clipboardDataEvent);
        QClipboard* clipboard = QApplication::clipboard();

        focused->clipboardDataEventSlot(QStringLiteral("abc"));
        QCOMPARE(clipboard->text(), QStringLiteral("abc"));
        QTRY_COMPARE(focusedSent.count(), 1);
        QCOMPARE(focusedSent.at(0).at(0).toString(), QStringLiteral("abc"));

        other->clipboardDataEventSlot(QStringLiteral("from an unfocused guest"));
        QCOMPARE(clipboard->text(), QStringLiteral("abc"));

        clipboard->setText(QStringLiteral("typed here"));
        QTRY_COMPARE(focusedSent.count(), 2);
        QCOMPARE(focusedSent.at(1).at(0).toString(), QStringLiteral("typed here"));
        // An image copied locally is sent as no text.
        clipboard->setImage(QImage(4, 4, QImage::Format_RGB32));
        QTRY_COMPARE(focusedSent.count(), 3);
        QCOMPARE(focusedSent.at(2).at(0).toString(), QString());
        QCOMPARE(otherSent.count(), 0);

        // The console that gets the focus gets the clipboard as it is now.
        clipboard->setText(QStringLiteral("for the other"));
        other->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(otherSent.count(), 1);
        QCOMPARE(otherSent.at(0).at(0).toString(), QStringLiteral("for the other"));
    }

    // Guest text that arrives while the console has no focus is kept: at the
    // next focus-in the newer of the guest's and this computer's texts
    // wins, and the older one never overwrites it.
    void clipboardKeepsTheNewerText_data()
    {
        QTest::addColumn<QStringList>("whileUnfocused");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("sentToGuest");
        QTest::newRow("guest copied") << QStringList{ "guest:from the guest" } << QStringLiteral("from the guest")
                                      << QStringList{ "from the guest" };
        QTest::newRow("guest copied twice")
            << QStringList{ "guest:first", "guest:second" } << QStringLiteral("second") << QStringList{ "second" };
        QTest::newRow("host copied after the guest")
            << QStringList{ "guest:from the guest", "host:typed here" } << QStringLiteral("typed here")
            << QStringList{ "typed here" };
        QTest::newRow("guest copied after the host")
            << QStringList{ "host:typed here", "guest:from the guest" } << QStringLiteral("from the guest")
            << QStringList{ "from the guest" };
        QTest::newRow("guest gave its clipboard up")
            << QStringList{ "guest:from the guest", "guest-clear" } << QStringLiteral("before")
            << QStringList{ "before" };
        QTest::newRow("nothing happened") << QStringList{} << QStringLiteral("before") << QStringList{ "before" };
    }
    void clipboardKeepsTheNewerText()
    {
        QFETCH(QStringList, whileUnfocused);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, sentToGuest);
        QClipboard* local = QApplication::clipboard();
        local->setText(QStringLiteral("before"));
        QWidget window;
        auto* elsewhere = new QWidget(&window);
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        ImageRemoteView* view = focusedView(&window);
        QVERIFY(view);
        elsewhere->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!view->hasFocus());
        QSignalSpy sent(view, &ImageRemoteView::clipboardDataEvent);

        for (const QString& event : whileUnfocused) {
            if (event.startsWith(QLatin1String("guest:")))
                view->clipboardDataEventSlot(event.mid(6));
            else if (event.startsWith(QLatin1String("host:")))
                local->setText(event.mid(5));
            else
                view->clipboardDataClearedSlot();
        }
        // Nothing changes while the console has no focus.
        QCOMPARE(local->text(), whileUnfocused.contains(QStringLiteral("host:typed here")) ? QStringLiteral("typed here")
                                                                                            : QStringLiteral("before"));
        QVERIFY(sent.isEmpty());

        view->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(view->hasFocus());
        QTest::qWait(50);
        QCOMPARE(local->text(), clipboard);
        QStringList texts;
        for (const QList<QVariant>& arguments : sent)
            texts << arguments.at(0).toString();
        QCOMPARE(texts, sentToGuest);
    }

    // Files dropped: the local ones, in drop order; other URLs are left out
    // and data without URLs is refused.
    void fileDrops()
    {
        ImageRemoteView view;
        QSignalSpy dropped(&view, &ImageRemoteView::dropFilesEvent);
        const auto drop = [&view](QMimeData* data) {
            QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &enter);
            QDropEvent event(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
            return enter.isAccepted();
        };

        QMimeData files;
        files.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/one file.txt")),
                        QUrl(QStringLiteral("https://example.org/page")),
                        QUrl::fromLocalFile(QStringLiteral("/tmp/two.iso")) });
        QVERIFY(drop(&files));
        QMimeData web;
        web.setUrls({ QUrl(QStringLiteral("https://example.org/page")) });
        QVERIFY(drop(&web));
        QMimeData text;
        text.setText(QStringLiteral("/tmp/one file.txt"));
        QVERIFY(!drop(&text));

        QCOMPARE(dropped.count(), 2);
        QCOMPARE(dropped.at(0).at(0).toStringList(),
                 (QStringList{ QStringLiteral("/tmp/one file.txt"), QStringLiteral("/tmp/two.iso") }));
        QCOMPARE(dropped.at(1).at(0).toStringList(), QStringList());
    }

    // Displays and views pair by the display's exact class: an image
    // display gets an image view wired to it, a widget display a view that
    // embeds its widget, another class nothing (with a debug line); two asks
    // give two views.
    void factory()
    {
        RemoteViewFactory factory;
        ImageDisplay image;
        QScopedPointer<RemoteView> first(factory.createRemoteView(&image));
        QScopedPointer<RemoteView> second(factory.createRemoteView(&image));
        auto* imageView = qobject_cast<ImageRemoteView*>(first.data());
        QVERIFY(imageView);
        QVERIFY(qobject_cast<ImageRemoteView*>(second.data()));
        QVERIFY(first != second);
        QVERIFY(!first->parent());
        QVERIFY(first->isHidden());
        QSignalSpy received(&image, &ImageDisplay::mouseEventReceived);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(imageView, &press);
        QCOMPARE(received.count(), 1);
        Q_EMIT image.sizeChanged(QSize(40, 30));
        QCOMPARE(first->size(), QSize(40, 30));
        QCOMPARE(second->size(), QSize(40, 30));

        // The view embeds the widget and owns it from then on.
        auto* native = new QWidget;
        native->resize(120, 90);
        WidgetDisplay widgetDisplay(native);
        QScopedPointer<RemoteView> widgetView(factory.createRemoteView(&widgetDisplay));
        auto* embedding = qobject_cast<WidgetRemoteView*>(widgetView.data());
        QVERIFY(embedding);
        QCOMPARE(embedding->displayWidget(), native);
        QCOMPARE(native->parentWidget(), embedding);
        QCOMPARE(embedding->size(), QSize(120, 90));

        OtherDisplay other;
        QTest::ignoreMessage(QtDebugMsg, "the factory does not contains this type of display");
        QVERIFY(!factory.createRemoteView(&other));
    }

    // While a view filters the main window, the window's shortcuts never
    // claim a key: the view eats ShortcutOverride and lets the rest pass.
    void shortcutsStayAway()
    {
        ImageRemoteView view;
        QWidget window;
        window.installEventFilter(&view);
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
        override.ignore();
        QVERIFY(QApplication::sendEvent(&window, &override));
        QVERIFY(override.isAccepted());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        press.ignore();
        QApplication::sendEvent(&window, &press);
        QVERIFY(!press.isAccepted());
    }
};

QTEST_MAIN(tst_RemoteViews)
#include "tst_remoteviews.moc"
