// The workspace without a platform: the list model of open topologies, the
// display settings read and written at set-up, and the state of the start
// page and actions before any session.
#include <LoadedTopologyModel.h>
#include <TopologyWidget.h>

#include <ModalAnswer.h>
#include <OfflineTopology.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/TopologyEntry.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

namespace
{

// An open topology with a catalog entry, as the workspace lists it.
class NamedTopology : public CpnTest::OfflineTopology
{
public:
    // Puts the entry straight into the state of the base class, so that the topology has a name
    // and a UUID without any session to deliver them.
    NamedTopology(const QString& name, const QString& uuid)
    {
        Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
        data->name = name;
        data->uuid = uuid;
        d->entry = new VsrClient::TopologyEntry(data, QPixmap(), this);
    }
    // Changes the flag and announces nothing, so a test must call the model's
    // topologyChangedSlot() itself afterwards.
    void setModified(bool modified) { d->isModified = modified; }
};

// The two UUIDs differ only in their last digit, so a comparison of just the first part would mix
// up the rows.
const char* const kUuidA = "7a2b3c40-0000-4000-8000-00000000000a";
const char* const kUuidB = "7a2b3c40-0000-4000-8000-00000000000b";

} // namespace

// Drives the model by calling its slots directly, and the widget by initialising it with a null
// pointer. Both depend on initTestCase() having redirected the settings first.
class TestTopologyWidget : public QObject
{
    Q_OBJECT

private:
    // Holds the settings of the run. As a member it lives through all tests, and the directory is
    // removed with the test object.
    QTemporaryDir m_dir;

    // Builds the full key: "DisplayGrid" becomes "Topology/DisplayGrid". QSettings treats the
    // slash as a group separator, which lets a test remove the whole group at once.
    static QString topologyKey(const QString& key) { return QStringLiteral("Topology/") + key; }

private slots:
    // Qt Test runs this once before the other slots. A QSettings made without arguments takes its
    // place from the organisation and application names, so they must be set before the first one
    // is created.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CpnTest::useTemporarySettings(m_dir);
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
    }

    void loadedModelFollowsTheOpenTopologies()
    {
        LoadedTopologyModel model;
        NamedTopology a(QStringLiteral("Web lab"), QString::fromLatin1(kUuidA));
        NamedTopology b(QStringLiteral("<b>Office</b>"), QString::fromLatin1(kUuidB));
        model.topologyOpenedSlot(&a);
        model.topologyOpenedSlot(&b);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 2);
        // The model returns the name as it is, markup included; escaping it is left to whoever
        // displays it.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("<b>Office</b>"));
        // The UUID in every column, the name in column 0 only.
        QCOMPARE(model.index(0, 1).data(Qt::UserRole).toString(), QString::fromLatin1(kUuidA));
        QVERIFY(!model.index(0, 1).data().isValid());
        QVERIFY(!model.index(2, 0).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The flag alone does not reach the model; the slot call below makes it emit dataChanged,
        // exactly once and starting at the row of a, which then shows the name with " *" added.
        a.setModified(true);
        model.topologyChangedSlot(&a);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Web lab *"));

        // Closing drops the row and the cached background image; an unknown
        // UUID changes nothing.
        const QString cache = a.backgroundCachePath();
        QVERIFY(!cache.isEmpty());
        // The cache directory may not exist yet in a fresh environment, and open() does not create
        // missing directories. An empty file is enough, since the test only asks whether it still
        // exists.
        QVERIFY(QDir().mkpath(QFileInfo(cache).path()));
        QFile file(cache);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        model.topologyClosedSlot(QStringLiteral("7a2b3c40-0000-4000-8000-0000000000ff"));
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(QFile::exists(cache));
        // Closing a removes row 0, so b moves up from row 1 and its UUID is then found at row 0.
        model.topologyClosedSlot(QString::fromLatin1(kUuidA));
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!QFile::exists(cache));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole).toString(), QString::fromLatin1(kUuidB));

        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void displaySettingsAtSetUp_data()
    {
        // The map holds keys without their group; an empty map stands for a first start, where the
        // widget must fall back to a black wire colour, no grid and visible status icons.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QColor>("wireColor");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("statusIcons");
        QTest::newRow("nothing stored") << QVariantMap() << QColor(Qt::black) << false << true;
        // The colour is stored as six hex digits without a leading "#": ff, 80 and 00 give 255,
        // 128 and 0.
        QTest::newRow("stored") << QVariantMap{{"WireDefaultColor", "ff8000"},
                                               {"DisplayGrid", true},
                                               {"DisplayStatus:/icons", false}}
                                << QColor(255, 128, 0) << true << false;
    }

    void displaySettingsAtSetUp()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QColor, wireColor);
        QFETCH(bool, grid);
        QFETCH(bool, statusIcons);
        {
            // The inner block destroys this object before the widget reads, so the values are
            // written by then. Removing the group first clears what the previous row stored,
            // including the value saved by its trigger() calls.
            QSettings settings;
            settings.remove(QStringLiteral("Topology"));
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue(topologyKey(it.key()), it.value());
        }
        TopologyWidget widget;
        widget.initialize(nullptr);
        QCOMPARE(widget.wireDefaultColor(), wireColor);
        // The mode and the check mark are compared separately, because a setting could be applied
        // without the action showing it.
        QCOMPARE(widget.gridMode(), grid);
        QCOMPARE(widget.gridModeAction()->isChecked(), grid);
        QCOMPARE(widget.toggleStatusIconsAction()->isChecked(), statusIcons);
        QVERIFY(widget.toggleEntityLabelAction()->isChecked());

        // The status icons are remembered under their own key; the labels
        // are not.
        widget.toggleStatusIconsAction()->trigger();
        // Triggering a checkable action flips it. The search through all keys then shows that no
        // key containing "Label" was written, in whatever group.
        widget.toggleEntityLabelAction()->trigger();
        QSettings settings;
        QCOMPARE(settings.value(topologyKey(QStringLiteral("DisplayStatus:/icons"))).toBool(), !statusIcons);
        QVERIFY(!settings.allKeys().join(QLatin1Char(' ')).contains(QLatin1String("Label")));
    }

    // Without a session the widget has a single page and no current area or model, and callers
    // must be ready for the null pointers that it returns.
    void beforeAnySessionOnlyTheStartPage()
    {
        TopologyWidget widget;
        widget.initialize(nullptr);
        QCOMPARE(widget.count(), 1);
        QVERIFY(!widget.currentTopologyArea());
        QVERIFY(!widget.currentTopologyContentModel());
        QVERIFY(widget.selectedEntities(true).isEmpty());
        // The start page's buttons, in order, follow their actions.
        QStringList buttons;
        // findChildren() returns the buttons in the order in which they became children, so the
        // comparison below also fixes their order on the page.
        for (QToolButton* button : widget.widget(0)->findChildren<QToolButton*>()) {
            buttons << button->text();
            QVERIFY(!button->isEnabled());
        }
        QCOMPARE(buttons, (QStringList{"Open topology", "New topology"}));
        // This action is checked as the starting mode although the loop at the end expects it to
        // be disabled.
        QVERIFY(widget.selectAndMoveAction()->isChecked());
        // The Define button shows in the bar that takes it, never over the
        // pages.
        widget.show();
        QVERIFY(!widget.defineButton()->isVisible());
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        // Adding the button to the layout makes the bar its parent, so from here its visibility
        // depends on the bar and no longer on the workspace widget.
        layout->addWidget(widget.defineButton());
        bar.show();
        QVERIFY(widget.defineButton()->isVisible());
        for (QAction* action : {widget.selectAndMoveAction(), widget.topologyPropertiesAction(),
                                widget.resizeSceneAction(), widget.startEntityAction(), widget.propertiesAction(),
                                widget.usbRedirectionAction()})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    }
};

QTEST_MAIN(TestTopologyWidget)
#include "tst_topologywidget.moc"
