// Overlays: the strip they retract to, centred at the top of their parent,
// opening and closing with the mouse, the pin, the styles and the tool-bar
// overlay's buttons.
#include "Overlay.h"
#include "ToolBarOverlay.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

namespace
{

// Delivers a bare event of the given type synchronously, then drains the event loop, so that
// reactions which Overlay queues have also run before the caller's next check.
void send(QObject* target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

// Matches on the default action, so the caller needs no knowledge of the button order. Returns
// null when no tool button below the overlay carries the action, which callers have to check.
QToolButton* buttonOf(Overlay& overlay, QAction* action)
{
    for (QToolButton* button : overlay.findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

// Integer division drops the odd pixel: a parent 800 wide with an overlay 301 wide gives 499 / 2 =
// 249.
int centredX(const QWidget& parent, const QWidget& overlay)
{
    return (parent.width() - overlay.width()) / 2;
}

} // namespace

// In each test the window is declared before its overlays. Locals are destroyed in reverse order,
// so an overlay leaves its parent before the window goes; the other way round, the window would
// delete a child that lives on the stack.
class TestOverlay : public QObject
{
    Q_OBJECT

private slots:
    void plainOverlayStaysOpen()
    {
        QWidget window;
        window.resize(600, 400);
        Overlay overlay(&window);
        auto* label = new QPushButton(QStringLiteral("a rather wide button"));
        overlay.addWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QVERIFY(!overlay.isRetracted());
        QVERIFY(!overlay.isAutoRetract());
        QVERIFY(!overlay.pinButton());
        QCOMPARE(overlay.container()->minimumSize(), overlay.container()->sizeHint());
        // The retracted strip is 2 pixels high, as toolBarRetractsAndOpens checks, so any greater
        // height means open.
        QVERIFY(overlay.height() > 2);
        QCOMPARE(overlay.x(), centredX(window, overlay));
        QCOMPARE(overlay.y(), 0);
        // The mouse changes nothing while auto-retract is off.
        send(&overlay, QEvent::Leave);
        QVERIFY(!overlay.isRetracted());

        // A widget inside that grows makes the overlay grow, still centred.
        const int width = overlay.width();
        label->setText(QStringLiteral("a button that has become very much wider than it was"));
        // The new text changes only the size hint. Resizing the button to it and then turning the
        // event loop gives the overlay the chance to follow before its width is compared.
        label->resize(label->sizeHint());
        QCoreApplication::processEvents();
        QVERIFY(overlay.width() > width);
        QCOMPARE(overlay.x(), centredX(window, overlay));
    }

    void toolBarRetractsAndOpens()
    {
        QWidget window;
        window.resize(800, 600);
        ToolBarOverlay overlay(&window);
        QAction quit(QStringLiteral("Leave full screen"));
        overlay.addAction(&quit, QStringLiteral(":/icons/cog--14.svgh"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The machine enters its first state when the event loop turns.
        QTRY_VERIFY(overlay.isRetracted());
        QCOMPARE(overlay.height(), 2);
        QCOMPARE(overlay.x(), centredX(window, overlay));
        QCOMPARE(overlay.y(), 0);

        // The event is sent rather than produced by moving the pointer, so the result does not
        // depend on where the real mouse is.
        send(&overlay, QEvent::Enter);
        QVERIFY(!overlay.isRetracted());
        QVERIFY(overlay.height() > 2);
        QCOMPARE(overlay.x(), centredX(window, overlay));
        send(&overlay, QEvent::Leave);
        QVERIFY(overlay.isRetracted());
        QCOMPARE(overlay.height(), 2);
        // Opens the overlay without any mouse event: the signal itself is emitted from outside,
        // which Qt allows because signals are public.
        emit overlay.openOverlay();
        QCoreApplication::processEvents();
        QVERIFY(!overlay.isRetracted());

        // Only the parent changes here. With the overlay's width unchanged, going from 800 to 1000
        // must shift its x by 100.
        window.resize(1000, 600);
        QCoreApplication::processEvents();
        QCOMPARE(overlay.x(), centredX(window, overlay));
    }

    void pinKeepsItOpen()
    {
        QWidget window;
        window.resize(800, 600);
        ToolBarOverlay overlay(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits for the first retraction, so that the steps below start from a known state.
        QTRY_VERIFY(overlay.isRetracted());
        QToolButton* pin = overlay.pinButton();
        QVERIFY(pin && pin->isCheckable());
        QCOMPARE(overlay.containerLayout()->indexOf(pin), 0);

        send(&overlay, QEvent::Enter);
        // The first click checks the pin. The Leave that follows would otherwise retract the
        // overlay, as the previous test shows.
        pin->click();
        send(&overlay, QEvent::Leave);
        QVERIFY(!overlay.isRetracted());

        // Unpinned with the mouse still on it: open until it leaves.
        overlay.container()->setAttribute(Qt::WA_UnderMouse, true);
        pin->click();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!overlay.isRetracted());
        // The events go to the overlay, not to its container, so the container's under-mouse
        // attribute is set and cleared by hand. It has to be cleared before the Leave, or it would
        // still claim that the mouse is there.
        overlay.container()->setAttribute(Qt::WA_UnderMouse, false);
        send(&overlay, QEvent::Leave);
        QVERIFY(overlay.isRetracted());

        // Unpinned with the mouse elsewhere: retracted at once.
        send(&overlay, QEvent::Enter);
        // The first click pins and the second unpins. No Leave is sent in between, so it is the
        // unpinning itself that must retract the overlay.
        pin->click();
        QCoreApplication::processEvents();
        pin->click();
        QTRY_VERIFY(overlay.isRetracted());
    }

    void autoRetractSwitch()
    {
        QWidget window;
        Overlay overlay(&window);
        overlay.setAutoRetract(true);
        // A QPointer turns null when the button is destroyed, which lets the test watch the
        // deletion without touching a dangling pointer.
        QPointer<QToolButton> first = overlay.pinButton();
        QVERIFY(first);
        // Switching on what is already on must keep the same button rather than add a second one.
        overlay.setAutoRetract(true);
        QCOMPARE(overlay.pinButton(), first.data());
        overlay.setAutoRetract(false);
        QVERIFY(!overlay.pinButton());
        // pinButton() is null at once, but the button object itself may go later, when the event
        // loop turns; hence the retrying check.
        QTRY_VERIFY(!first);
        overlay.setAutoRetract(true);
        QVERIFY(overlay.pinButton());
    }

    void styles()
    {
        QWidget window;
        Overlay overlay(&window);
        QVERIFY(overlay.container()->styleSheet().isEmpty());
        overlay.setOpenStyleSheet(QStringLiteral("background:white"));
        QCOMPARE(overlay.container()->styleSheet(),
                 QStringLiteral("QWidget#container[retracted=\"false\"] { background:white }"));
        // The container rule comes first in the sheet although it is set second: the order is
        // fixed, not that of the calls. Each text is wrapped in its own selector, and an unset one
        // adds no empty rule.
        overlay.setContainerStyleSheet(QStringLiteral("border:1px solid black"));
        QCOMPARE(overlay.container()->styleSheet(),
                 QStringLiteral("QWidget#container { border:1px solid black }"
                                "QWidget#container[retracted=\"false\"] { background:white }"));

        ToolBarOverlay bar(&window);
        QCOMPARE(bar.container()->styleSheet(),
                 QStringLiteral("QWidget#container { border:1px solid black; border-bottom-left-radius:4px; "
                                "border-bottom-right-radius:4px; background:white }"
                                "QWidget#container[retracted=\"false\"] { background:white; border: none }"));
        QCOMPARE(bar.containerLayout()->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(bar.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void actionButtons()
    {
        QWidget window;
        window.resize(800, 600);
        ToolBarOverlay overlay(&window);
        QAction usb(QStringLiteral("USB"));
        QAction keys(QStringLiteral("Send keys"));
        QMenu menu;
        menu.addAction(QStringLiteral("Ctrl+Alt+Del"));
        // The menu is what makes the difference between the two buttons: with one, a click opens
        // it at once; without, the button keeps Qt's default popup mode.
        keys.setMenu(&menu);
        overlay.addAction(&usb, QStringLiteral(":/icons/cog--14.svgh"));
        overlay.addAction(&keys, QStringLiteral(":/icons/cog--14.svgh"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Opens the overlay first, because isVisible() on a button is false while an ancestor is
        // hidden.
        send(&overlay, QEvent::Enter);

        QToolButton* usbButton = buttonOf(overlay, &usb);
        QToolButton* keysButton = buttonOf(overlay, &keys);
        QVERIFY(usbButton && keysButton);
        QCOMPARE(keysButton->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(usbButton->popupMode(), QToolButton::DelayedPopup);
        // The cache key identifies the icon's contents, so comparing it later tells whether the
        // action's change replaced the icon.
        const qint64 icon = usbButton->icon().cacheKey();
        QVERIFY(!usbButton->icon().isNull());
        QVERIFY(usbButton->isVisible());

        usb.setVisible(false);
        QVERIFY(!usbButton->isVisible());
        usb.setVisible(true);
        QVERIFY(usbButton->isVisible());
        // The action's changes leave the given icon on the button.
        usb.setEnabled(false);
        QCOMPARE(usbButton->icon().cacheKey(), icon);
        QVERIFY(!usbButton->isEnabled());
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
