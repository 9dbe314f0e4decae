// The entry maker without a platform: the kind chooser, the window title
// and steps of each kind, the step list's marks, and the picture buttons'
// double click.
#include <AlignedToolButton.h>
#include <ButtonPage.h>
#include <EntryMakerDialog.h>
#include <EntryMakerPageList.h>
#include <PageHolder.h>

#include <libvsrclient/Entry.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

namespace
{

// A double click as the window system delivers it: press, release, double
// click, release.
inline void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button);
    QTest::mouseRelease(widget, button);
    QTest::mouseDClick(widget, button);
    QTest::mouseRelease(widget, button);
}

AlignedToolButton* kindButton(EntryMakerDialog& dialog, Vsr::EntityType type)
{
    for (AlignedToolButton* button : dialog.buttonPage()->buttons()) {
        if (button->property("entityType").value<Vsr::EntityType>() == type)
            return button;
    }
    return nullptr;
}

QStringList stepTitles(PageHolder* holder)
{
    QStringList titles;
    for (QToolButton* button : holder->pageList()->buttons())
        titles << button->text();
    return titles;
}

} // namespace

class TestEntryMakerDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Switch is chosen at first: Next is enabled, focused and the default
    // button; Previous is disabled.
    void opening()
    {
        EntryMakerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create an entity"));
        QVERIFY(kindButton(dialog, Vsr::EntityTypeSwitch)->isChecked());
        QCOMPARE(dialog.buttonPage()->buttons().size(), 6);
        QVERIFY(dialog.nextButton()->isEnabled());
        QVERIFY(dialog.nextButton()->isDefault());
        QTRY_VERIFY(dialog.nextButton()->hasFocus());
        QVERIFY(!dialog.previousButton()->isEnabled());
        QVERIFY(!dialog.pageHolder());
    }

    void kinds_data()
    {
        QTest::addColumn<Vsr::EntityType>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<int>("steps");

        QTest::newRow("switch") << Vsr::EntityTypeSwitch << "Create an entity: Switch" << "::Vsr::SwitchEntry" << 3;
        QTest::newRow("diode") << Vsr::EntityTypeDiode << "Create an entity: Diode" << "::Vsr::DiodeEntry" << 1;
        QTest::newRow("gate") << Vsr::EntityTypeTopologyGate << "Create an entity: Topology Gate"
                              << "::Vsr::TopologyGateEntry" << 2;
        QTest::newRow("Wi-Fi") << Vsr::EntityTypeWifiAP << "Create an entity: Wifi access point"
                               << "::Vsr::WifiAPEntry" << 2;
        QTest::newRow("hybrid") << Vsr::EntityTypeHybridNetcard << "Create an entity: Hybrid Netcard"
                                << "::Vsr::HybridNetcardEntry" << 2;
        QTest::newRow("domain") << Vsr::EntityTypeDomain << "Create an entity" << "::Vsr::DomainEntry" << 10;
    }

    // Choosing a kind with Next makes a new entry of that kind with its
    // defaults and starts its steps in a window of fixed size.
    void kinds()
    {
        QFETCH(Vsr::EntityType, type);
        QFETCH(QString, title);
        QFETCH(QString, typeId);
        QFETCH(int, steps);

        EntryMakerDialog dialog;
        dialog.show();
        kindButton(dialog, type)->click();
        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        QVERIFY(dialog.pageHolder());
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(QString::fromStdString(dialog.entry()->entryPtr()->ice_id()), typeId);
        QCOMPARE(dialog.pageHolder()->pageList()->buttons().size(), steps);
        QCOMPARE(dialog.size(), QSize(600, 400));
        QCOMPARE(dialog.pageHolder()->currentIndex(), 0);
        QVERIFY(!dialog.pageHolder()->currentPage());
        QCOMPARE(dialog.entry()->parent(), &dialog);
    }

    // A double click on a kind chooses it and moves on.
    void doubleClickOnKind()
    {
        EntryMakerDialog dialog;
        dialog.show();
        doubleClick(kindButton(dialog, Vsr::EntityTypeDomain), Qt::LeftButton);
        QVERIFY(dialog.pageHolder());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create an entity"));
        QCOMPARE(stepTitles(dialog.pageHolder()),
                 (QStringList{"General", "Veslora", "Motherboard", "Disks", "Network", "CD ROMs", "Boot",
                              "Date/Time", "USB", "Video"}));
    }

    // A left double click gives one click, one doubleClicked and no second
    // toggle; another button's double click is a press like any other.
    void pictureButtonDoubleClick()
    {
        AlignedToolButton button(QPixmap(64, 64), QStringLiteral("Domain"));
        button.setCheckable(true);
        button.show();
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy doubleClicked(&button, &AlignedToolButton::doubleClicked);
        doubleClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(doubleClicked.count(), 1);
        QVERIFY(button.isChecked());

        doubleClick(&button, Qt::RightButton);
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(button.sizeHint().height(), QApplication::fontMetrics().height() + 84);
    }

    // Steps up to the current one can be clicked; passed steps wear the
    // tick; the current one is checked.
    void stepMarks()
    {
        const QIcon icon(QPixmap(16, 16));
        EntryMakerPageList list({{QStringLiteral("General"), icon}, {QStringLiteral("Network"), icon},
                                 {QStringLiteral("VLAN"), icon}},
                                nullptr);
        const QVector<QToolButton*>& buttons = list.buttons();
        QVERIFY(!buttons.at(0)->isEnabled());
        QCOMPARE(buttons.at(1)->property("class").toString(), QStringLiteral("odd__background"));
        QSignalSpy requested(&list, &EntryMakerPageList::pageChangeRequested);

        list.setCurrentIndex(1);
        QVector<bool> enabled, checked, ticked;
        for (QToolButton* button : buttons) {
            enabled << button->isEnabled();
            checked << button->isChecked();
            ticked << (button->icon().cacheKey() == button->property("validated-icon").value<QIcon>().cacheKey());
        }
        QCOMPARE(enabled, (QVector<bool>{true, true, false}));
        QCOMPARE(checked, (QVector<bool>{false, true, false}));
        QCOMPARE(ticked, (QVector<bool>{true, false, false}));

        buttons.at(0)->click();
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), 0);
    }
};

QTEST_MAIN(TestEntryMakerDialog)
#include "tst_entrymakerdialog.moc"
