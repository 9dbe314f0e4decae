// ZoomSliderWidget: slider, presets, typed values and the owner's reports.

#include "ZoomSliderWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using namespace Cpn;

// Drives a ZoomSliderWidget as a user would, through its combo box and slider, and as its owner
// would, through zoomChanged(). A typed or chosen value only emits valueChanged and leaves the
// slider alone; the slider follows when the owner reports the zoom back. Moving the slider itself
// emits at once. The three pointers are shared by all tests, but init() builds a new shown widget
// at 100 before each test and cleanup() deletes it.
class TestZoomSlider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void typedValues_data();
    void typedValues();
    void typedValueListedOnce();
    void presetThenOwnerReport();
    void noZoom();
    void ownerReportsAreClampedByTheSlider();
    void sliderMoves();
    void validatorRefusesLetters();
    void closingWithAnEditedValueRequestsNothing();

private:
    QList<int> itemValues() const;
    void type(const QString &text);

    ZoomSliderWidget *m_widget = nullptr;
    QSlider *m_slider = nullptr;
    QComboBox *m_combo = nullptr;
};

void TestZoomSlider::init()
{
    m_widget = new ZoomSliderWidget(nullptr);
    // The children are found by object name, so renaming them in the widget makes the check below
    // fail, and QtTest then skips the test function instead of running it with null pointers.
    m_slider = m_widget->findChild<QSlider *>(QStringLiteral("horizontalSlider"));
    m_combo = m_widget->findChild<QComboBox *>(QStringLiteral("comboBox"));
    QVERIFY(m_slider && m_combo);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
}

void TestZoomSlider::cleanup()
{
    delete m_widget;
}

QList<int> TestZoomSlider::itemValues() const
{
    QList<int> values;
    for (int i = 0; i < m_combo->count(); ++i) {
        values << m_combo->itemData(i).toInt();
        // Each item must carry its number as data and show it as "N %". One mismatch yields an
        // empty list, so the caller's comparison fails.
        if (m_combo->itemText(i) != QStringLiteral("%1 %").arg(values.last()))
            return {};
    }
    return values;
}

void TestZoomSlider::type(const QString &text)
{
    m_combo->lineEdit()->setFocus();
    // With everything selected the first key replaces the old text instead of adding to it. Return
    // then confirms the entry.
    m_combo->lineEdit()->selectAll();
    QTest::keyClicks(m_combo->lineEdit(), text);
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Return);
}

void TestZoomSlider::construction()
{
    QCOMPARE(m_slider->value(), 100);
    QCOMPARE(m_slider->minimum(), 25);
    QCOMPARE(m_slider->maximum(), 200);
    QCOMPARE(m_combo->currentText(), QStringLiteral("100 %"));
    QCOMPARE(itemValues(), (QList<int>{25, 50, 75, 100, 125, 150, 175, 200}));
    QVERIFY(m_slider->isEnabled() && m_combo->isEnabled());
}

void TestZoomSlider::typedValues_data()
{
    // The rows feed typedValues(), which QtTest runs once per row, each time with a new widget.
    // `emitted` lists every signal in order, so a surplus one fails the test too.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<QList<int>>("items");
    const QList<int> presets{25, 50, 75, 100, 125, 150, 175, 200};
    // A new value goes to its sorted place, here between 50 and 75, not to the end.
    QTest::newRow("60 is inserted") << "60" << "60 %" << QList<int>{60}
                                    << QList<int>{25, 50, 60, 75, 100, 125, 150, 175, 200};
    // The combo box accepts more than the slider, which ends at 200.
    QTest::newRow("with percent sign") << "310 %" << "310 %" << QList<int>{310}
                                       << (QList<int>(presets) << 310);
    QTest::newRow("999 is clamped to 400") << "999" << "400 %" << QList<int>{400}
                                           << (QList<int>(presets) << 400);
    // A value clamped to a listed one: the combo box makes that item current.
    QTest::newRow("0 is clamped to the listed 25") << "0" << "25 %" << QList<int>{25} << presets;
    // Too many digits end at the lower limit of 25, not at 400 as 999 does. QString::toInt() gives
    // 0 for a number it cannot hold.
    QTest::newRow("too large for an int") << "99999999999" << "25 %" << QList<int>{25} << presets;
}

void TestZoomSlider::typedValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QList<int>, emitted);
    QFETCH(QList<int>, items);
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    type(typed);
    QCOMPARE(m_combo->lineEdit()->text(), shown);
    QList<int> got;
    for (const auto &args : spy)
        got << args.at(0).toInt();
    QCOMPARE(got, emitted);
    QCOMPARE(itemValues(), items);
    // The value must also be the current item, not just the editor's text. The guard is needed
    // because last() must not be called on an empty list.
    if (!emitted.isEmpty())
        QCOMPARE(m_combo->currentData().toInt(), emitted.last());
    QCOMPARE(m_slider->value(), 100);  // the slider waits for the owner's report
}

void TestZoomSlider::typedValueListedOnce()
{
    type(QStringLiteral("60"));
    // Going to 25 first makes the second entry of 60 a change again. The spy is created afterwards
    // so that this step is not counted.
    m_combo->setCurrentIndex(0);
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    type(QStringLiteral("60"));
    // Eight presets and one 60: the second entry reuses the item the first one inserted.
    QCOMPARE(m_combo->count(), 9);
    QCOMPARE(m_combo->currentData().toInt(), 60);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 60);
}

void TestZoomSlider::presetThenOwnerReport()
{
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    m_combo->setCurrentIndex(m_combo->findData(150));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 150);
    QCOMPARE(m_slider->value(), 100);

    // The report moves the slider, and that change emits valueChanged once more. takeFirst() has
    // emptied the spy, so the count of 1 below is this new signal.
    m_widget->zoomChanged(150);
    QCOMPARE(m_slider->value(), 150);
    QCOMPARE(m_combo->lineEdit()->text(), QStringLiteral("150 %"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 150);
}

void TestZoomSlider::noZoom()
{
    // Starting from 50 makes the reset to 100 a real change, which is why it emits a signal.
    m_widget->zoomChanged(50);
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    m_widget->zoomChanged(-1);
    QVERIFY(!m_slider->isEnabled());
    QVERIFY(!m_combo->isEnabled());
    QCOMPARE(m_slider->value(), 100);
    QCOMPARE(m_combo->lineEdit()->text(), QStringLiteral("100 %"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 100);

    // Already at 100: disabled again without a signal; a zoom enables again.
    m_widget->zoomChanged(-1);
    QCOMPARE(spy.count(), 1);
    m_widget->zoomChanged(75);
    QVERIFY(m_slider->isEnabled() && m_combo->isEnabled());
}

void TestZoomSlider::ownerReportsAreClampedByTheSlider()
{
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    // The slider stops at 200, and both the text and the signal take the slider's value, not the
    // reported 300. The same report again changes nothing and so stays silent.
    m_widget->zoomChanged(300);
    QCOMPARE(m_slider->value(), 200);
    QCOMPARE(m_combo->lineEdit()->text(), QStringLiteral("200 %"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 200);
    m_widget->zoomChanged(300);
    QCOMPARE(spy.count(), 1);
}

void TestZoomSlider::sliderMoves()
{
    const int current = m_combo->currentIndex();
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    m_slider->setFocus();
    // One step is 25, so Right leads from 100 to 125, and Page Down from there to the minimum of
    // 25. A value set directly is not rounded to a step: 133 stays 133.
    QTest::keyClick(m_slider, Qt::Key_Right);
    QCOMPARE(m_slider->value(), 125);
    QTest::keyClick(m_slider, Qt::Key_PageDown);
    QCOMPARE(m_slider->value(), 25);
    m_slider->setValue(133);
    QList<int> got;
    for (const auto &args : spy)
        got << args.at(0).toInt();
    QCOMPARE(got, (QList<int>{125, 25, 133}));
    QCOMPARE(m_combo->lineEdit()->text(), QStringLiteral("133 %"));
    // Slider moves rewrite the editor's text but select no other item.
    QCOMPARE(m_combo->currentIndex(), current);
}

void TestZoomSlider::validatorRefusesLetters()
{
    m_combo->lineEdit()->setFocus();
    m_combo->lineEdit()->clear();
    // The "x" and the second percent sign are refused key by key, while the rest of the input goes
    // through.
    QTest::keyClicks(m_combo->lineEdit(), QStringLiteral("9x9 %%"));
    QCOMPARE(m_combo->lineEdit()->text(), QStringLiteral("99 %"));
}

// A value typed and not yet confirmed when the widget goes: the editor
// loses the focus while the widget closes, and nothing is asked any more.
void TestZoomSlider::closingWithAnEditedValueRequestsNothing()
{
    m_combo->lineEdit()->setFocus();
    m_combo->lineEdit()->selectAll();
    QTest::keyClicks(m_combo->lineEdit(), QStringLiteral("130"));
    // Without the focus in the editor, deleting the widget would cause no loss of focus and the
    // test would prove nothing.
    QVERIFY(m_combo->lineEdit()->hasFocus());
    QSignalSpy spy(m_widget, &ZoomSliderWidget::valueChanged);
    delete m_widget;
    // cleanup() deletes this pointer as well; null makes that delete do nothing.
    m_widget = nullptr;
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestZoomSlider)
#include "tst_zoomslider.moc"
