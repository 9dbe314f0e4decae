/*
 * Checks the status bar, its connection indicator and its zoom control through the child widgets
 * they show, found by object name or by type. State goes in through setters such as
 * setNetworkStatus() and setZoomValue() and is read back as label texts, pixmaps and enabled
 * flags. Each test builds its own bar or indicator, so nothing carries over between them.
 */
#include "CapronaStatusBar.h"
#include "ConnectionStatusWidget.h"
#include "StatusBarLabel.h"
#include "ZoomSliderWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

class TestStatusBar : public QObject
{
    Q_OBJECT

private:
    static QLabel *messageLabel(CapronaStatusBar &bar)
    {
        // The search goes through all levels of children. If the object name changes in the
        // widget, this returns null, and the tests use the result directly.
        return bar.findChild<QLabel *>(QStringLiteral("messageLabel"));
    }
    // The slider disables its controls when nothing can be zoomed, and the
    // whole widget with the topology actions.
    static bool zoomUsable(CapronaStatusBar &bar)
    {
        auto *combo = bar.zoomSlider()->findChild<QComboBox *>();
        // A child of a disabled widget reports itself disabled too, so either cause makes this
        // false.
        return bar.zoomSlider()->isEnabled() && combo->isEnabled();
    }
    static QLabel *iconLabel(CapronaStatusBar &bar)
    {
        return bar.findChild<QLabel *>(QStringLiteral("iconLabel"));
    }

private slots:
    void freshBar()
    {
        CapronaStatusBar bar;
        QCOMPARE(bar.height(), 32);
        QCOMPARE(messageLabel(bar)->text(), QStringLiteral("Disconnected"));
        QVERIFY(!iconLabel(bar)->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!zoomUsable(bar));

        // The logo is the only label holding a pixmap besides the state icon.
        int logoHeight = -1;
        // Looking at direct children only leaves out labels nested inside the indicator. If none
        // holds a pixmap, logoHeight stays -1 and the comparison fails.
        for (QLabel *label : bar.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                logoHeight = label->pixmap(Qt::ReturnByValue).height();
        }
        QCOMPARE(logoHeight, 22);

        // Order from the left: disconnect, connect, indicator, logo, zoom.
        bar.resize(1000, 32);
        bar.show();
        // The x positions compared below mean something only after the layout has run, hence the
        // show and the wait.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QList<QToolButton *> buttons = bar.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), 2);
        QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
        QVERIFY(buttons.at(1)->x() < bar.connectionStatus()->x());
        QVERIFY(bar.connectionStatus()->x() < bar.zoomSlider()->x());
    }

    void networkStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        // A null QString marks the rows that give no message; the bar must then supply its own
        // text for the state.
        QTest::newRow("error") << int(ConnectionStatusWidget::Error) << QString() << "An error occured";
        QTest::newRow("error with message") << int(ConnectionStatusWidget::Error) << "Connection lost" << "Connection lost";
        QTest::newRow("loading") << int(ConnectionStatusWidget::Loading) << QString() << "Loading ...";
        QTest::newRow("disconnected") << int(ConnectionStatusWidget::Disconnected) << QString() << "Disconnected";
        QTest::newRow("connected with identity") << int(ConnectionStatusWidget::Connected) << "Connected (bob@10.0.0.1)"
                                                 << "Connected (bob@10.0.0.1)";
        // Server text is shown, never interpreted as markup.
        QTest::newRow("markup stays text") << int(ConnectionStatusWidget::Error) << "<b>x</b>" << "<b>x</b>";
    }

    void networkStates()
    {
        QFETCH(int, state);
        QFETCH(QString, message);
        QFETCH(QString, text);
        CapronaStatusBar bar;
        // Starting from Loading gives every other row a real icon change to detect. That includes
        // "disconnected", whose text a fresh bar already shows.
        bar.setNetworkStatus(ConnectionStatusWidget::Loading);
        // Copies of a pixmap share their cacheKey(), so a different key means the label got a
        // different pixmap.
        const qint64 loadingKey = iconLabel(bar)->pixmap(Qt::ReturnByValue).cacheKey();
        if (message.isNull())
            bar.setNetworkStatus(ConnectionStatusWidget::ConnectionState(state));
        else
            bar.setNetworkStatus(ConnectionStatusWidget::ConnectionState(state), message);
        QCOMPARE(messageLabel(bar)->text(), text);
        QCOMPARE(messageLabel(bar)->textFormat(), Qt::PlainText);
        // The loading row is left out because its icon is the reference itself.
        if (state != ConnectionStatusWidget::Loading)
            QVERIFY(iconLabel(bar)->pixmap(Qt::ReturnByValue).cacheKey() != loadingKey);
    }

    void unknownStateKeepsIcon()
    {
        ConnectionStatusWidget widget;
        widget.setState(ConnectionStatusWidget::Error, QString());
        auto *icon = widget.findChild<QLabel *>(QStringLiteral("iconLabel"));
        const qint64 key = icon->pixmap(Qt::ReturnByValue).cacheKey();
        // The value 7 stands for a state without an icon. The icon from Error must stay, while the
        // text still follows the message passed in.
        widget.setState(ConnectionStatusWidget::ConnectionState(7), QString());
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).cacheKey(), key);
        QCOMPARE(widget.text(), QString());
    }

    void labelReservesSampleWidth()
    {
        ConnectionStatusWidget widget;
        auto *label = widget.findChild<StatusBarLabel *>(QStringLiteral("messageLabel"));
        // A plain label with the longest expected text measures the width to reserve. The frame
        // settings come before sizeHint() because the frame counts towards it.
        QLabel probe;
        probe.setFrameShape(QFrame::Panel);
        probe.setLineWidth(0);
        probe.setText(QStringLiteral("Connected (azertyuiopqsdfghjklm@255.255.255.255)"));
        QCOMPARE(label->text(), QStringLiteral("Disconnected"));
        // The width is reserved while the short text "Disconnected" is showing, so a longer one
        // does not push the neighbours aside.
        QVERIFY(label->minimumWidth() >= probe.sizeHint().width());
    }

    void zoom()
    {
        CapronaStatusBar bar;
        auto *combo = bar.zoomSlider()->findChild<QComboBox *>();
        bar.setZoomValue(150);
        QVERIFY(zoomUsable(bar));
        QVERIFY(combo->currentText().startsWith(QStringLiteral("150")));
        // Disabling the topology actions blocks the zoom control even with a valid value, and
        // enabling them brings it back without setting the value again.
        bar.enableTopologyActions(false);
        QVERIFY(!zoomUsable(bar));
        bar.enableTopologyActions(true);
        QVERIFY(zoomUsable(bar));
        // A value of -1 means there is nothing to zoom: the controls go off and the box falls back
        // to 100.
        bar.setZoomValue(-1);
        QVERIFY(!zoomUsable(bar));
        QVERIFY(combo->currentText().startsWith(QStringLiteral("100")));

        // The spy is created only now, so the setZoomValue() calls above cannot add to its count.
        QSignalSpy spy(&bar, &CapronaStatusBar::zoomValueChanged);
        emit bar.zoomSlider()->valueChanged(75);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 75);
    }

    void buttonsFollowActions()
    {
        CapronaStatusBar bar;
        // The actions belong to the test; the bar is only given pointers to them.
        QAction connectAction(QStringLiteral("Connect"));
        QAction disconnectAction(QStringLiteral("Disconnect"));
        disconnectAction.setEnabled(false);
        bar.setConnectAction(&connectAction);
        bar.setDisconnectAction(&disconnectAction);
        const QList<QToolButton *> buttons = bar.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        // The connect action was set first, yet disconnect is on button 0: the bar fixes the
        // places, not the order of the calls.
        QCOMPARE(buttons.at(0)->defaultAction(), &disconnectAction);
        QCOMPARE(buttons.at(1)->defaultAction(), &connectAction);
        QVERIFY(!buttons.at(0)->isEnabled());
        // The button must follow later changes of its action, not just copy the state it had when
        // it was set.
        disconnectAction.setEnabled(true);
        QVERIFY(buttons.at(0)->isEnabled());
    }
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
