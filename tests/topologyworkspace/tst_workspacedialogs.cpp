// The workspace dialogs that talk to no platform: the topology size dialog
// (formats, ranges, background colour and image), the clone table and the
// topology clone dialog.
#include "CloneTableWidget.h"
#include "TopologyCloneDialog.h"
#include "TopologySizeDialog.h"

#include <ModalAnswer.h>

#include <libvsrclient/TopologyEntry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Cpn;

namespace
{

// Ends the whole run if the child is missing, so callers can use the result without a null check.
// The child still belongs to its parent, so the pointer must not outlive the dialog.
template <typename T>
T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QString currentFormat(TopologySizeDialog& dialog)
{
    return child<QComboBox>(dialog, "cbFormat")->currentText();
}

QSize size(TopologySizeDialog& dialog)
{
    return QSize(dialog.topologyWidth(), dialog.topologyHeight());
}

// A catalog topology named name, with a 64-bit id.
std::unique_ptr<VsrClient::TopologyEntry> topologyEntry(const QString& name, qlonglong id = 5000000001LL)
{
    // The default id, 5000000001, does not fit into 32 bits; cut down it would be 705032705, so a
    // narrowing on the way through the table shows up in the id checks.
    Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
    data->name = name;
    data->id = id;
    return std::make_unique<VsrClient::TopologyEntry>(data, QPixmap(), nullptr);
}

// Chooses path in the next file dialog.
void answerFileDialog(const QString& path)
{
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog has closed. Returning false for another kind of modal tells the helper that
    // this one was not answered.
    CpnTest::answerModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        // Queued, so the path is entered from the event loop after this callback has returned.
        // With the dialog as context, the call is dropped if the dialog is gone by then.
        QMetaObject::invokeMethod(dialog, [dialog, path] {
            // Typed, as the directory listing loads in the background.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        }, Qt::QueuedConnection);
        return true;
    });
}

} // namespace

// The dialogs are built and operated without being shown, apart from the modal ones they open
// themselves. Children are found by object name, and the format tests also rely on the order of
// the entries in the combo box.
class TestWorkspaceDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_files;

    // Writes a picture of one colour, as only its dimensions matter here. The format is named
    // explicitly because some callers pass a name without a suffix, from which save() could not
    // tell it.
    QString image(const char* name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_files.filePath(QString::fromLatin1(name));
        picture.save(path, "PNG");
        return path;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
        CpnTest::useTemporarySettings(m_settings);
    }

    void sizeDialogForms()
    {
        // The constructor's flag chooses the form: false edits an existing layout, true is for a
        // new topology, which hides the image buttons and the image title.
        TopologySizeDialog layout(false);
        QCOMPARE(layout.windowTitle(), QStringLiteral("Layout properties"));
        QComboBox* formats = child<QComboBox>(layout, "cbFormat");
        QStringList labels;
        for (int i = 0; i < formats->count(); ++i)
            labels << formats->itemText(i);
        // The sizes are in text order, so "500x500" stands after "3000x3000". Later tests select
        // by position: 5 is "500x500" and 6 is "Custom format".
        QCOMPARE(labels, QStringList({"1000x1000", "1500x1500", "2000x2000", "2500x2500", "3000x3000", "500x500",
                                      "Custom format"}));
        QCOMPARE(currentFormat(layout), QStringLiteral("1500x1500"));
        QCOMPARE(size(layout), QSize(1500, 1500));
        QVERIFY(!child<QToolButton>(layout, "tbImage")->isHidden());

        TopologySizeDialog creation(true);
        QCOMPARE(creation.windowTitle(), QStringLiteral("New topology"));
        for (const char* name : {"labelBGITitle", "tbImage", "pbClear"})
            QVERIFY2(child<QWidget>(creation, name)->isHidden(), name);
        QVERIFY(!child<QWidget>(creation, "labelImage")->isHidden());
        QVERIFY(!creation.hasBackgroundImage() && !creation.isBackgroundImageChanged());
    }

    void sizeDialogFollowsTheSpinBoxes()
    {
        TopologySizeDialog dialog(false);
        QSpinBox* width = child<QSpinBox>(dialog, "sbWidth");
        QSpinBox* height = child<QSpinBox>(dialog, "sbHeight");
        // The width alone gives 2000 by 1500, which matches no entry. Once the height follows, the
        // pair matches "2000x2000" and the combo box must return to it.
        width->setValue(2000);
        QCOMPARE(currentFormat(dialog), QStringLiteral("Custom format"));
        height->setValue(2000);
        QCOMPARE(currentFormat(dialog), QStringLiteral("2000x2000"));
        // Choosing a format writes both; choosing "Custom format" neither.
        child<QComboBox>(dialog, "cbFormat")->setCurrentIndex(5);
        QCOMPARE(size(dialog), QSize(500, 500));
        QCOMPARE(currentFormat(dialog), QStringLiteral("500x500"));
        child<QComboBox>(dialog, "cbFormat")->setCurrentIndex(6);
        QCOMPARE(size(dialog), QSize(500, 500));

        struct Case
        {
            // The size requested and the size that the spin boxes hold after limiting it to their
            // range.
            QSize asked, held;
            const char* format;
        };
        // In the third case both sides are out of range: 200 is raised to 300 and 20000 lowered to
        // 10000. The format follows the size held and not the one asked for.
        const Case cases[] = {
            {{1000, 1000}, {1000, 1000}, "1000x1000"},
            {{1200, 1000}, {1200, 1000}, "Custom format"},
            {{200, 20000}, {300, 10000}, "Custom format"},
            {{3000, 3000}, {3000, 3000}, "3000x3000"},
        };
        for (const Case& c : cases) {
            dialog.setTopologySize(c.asked.width(), c.asked.height());
            QCOMPARE(size(dialog), c.held);
            QCOMPARE(currentFormat(dialog), QString::fromLatin1(c.format));
        }
    }

    void sizeDialogMinimums()
    {
        TopologySizeDialog dialog(false);
        // The width's 250 is below the built-in minimum of 300 and has no effect. The height's
        // 4000 is above the current 1500, so the value is raised along with the minimum, and the
        // size no longer matches a format.
        dialog.setMinimumTopologySize(250, 4000);
        QCOMPARE(child<QSpinBox>(dialog, "sbWidth")->minimum(), 300);
        QCOMPARE(child<QSpinBox>(dialog, "sbHeight")->minimum(), 4000);
        QCOMPARE(size(dialog), QSize(1500, 4000));
        QCOMPARE(currentFormat(dialog), QStringLiteral("Custom format"));
        // A lower minimum later leaves the raised one.
        dialog.setMinimumTopologySize(300, 300);
        QCOMPARE(child<QSpinBox>(dialog, "sbHeight")->minimum(), 4000);

        TopologySizeDialog wide(false);
        // A minimum above the usual maximum of 10000 raises the maximum too, leaving 12000 as the
        // only width that can be chosen.
        wide.setMinimumTopologySize(12000, 300);
        QSpinBox* width = child<QSpinBox>(wide, "sbWidth");
        QCOMPARE(width->minimum(), 12000);
        QCOMPARE(width->maximum(), 12000);
        QCOMPARE(wide.topologyWidth(), 12000);
    }

    void sizeDialogDefaultColour_data()
    {
        // A QVariant, so that an invalid value can stand for a key that is not stored at all.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("colour");
        QTest::newRow("none") << QVariant() << "#666666";
        QTest::newRow("red") << QVariant("ff0000") << "#ff0000";
        // Text that is no colour gives white, which differs from the grey used when nothing is
        // stored.
        QTest::newRow("not a colour") << QVariant("bluish") << "#ffffff";
    }

    void sizeDialogDefaultColour()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, colour);
        {
            // The settings object must be gone before the dialog is created, so that the value is
            // written. The removal in the other branch keeps a colour from an earlier row or run
            // out of the "none" case.
            QSettings settings;
            settings.beginGroup(QStringLiteral("Topology"));
            if (stored.isValid())
                settings.setValue(QStringLiteral("DefaultBackgroundColor"), stored);
            else
                settings.remove(QStringLiteral("DefaultBackgroundColor"));
        }
        TopologySizeDialog dialog(true);
        QCOMPARE(dialog.backgroundColor().name(), colour);
        QCOMPARE(child<QLabel>(dialog, "labelColor")->styleSheet(), "QLabel{background:" + colour + ";}");
        // Setting a colour later must repaint the label as well; its style sheet is the only place
        // where the colour is shown.
        dialog.setBackgroundColor(QColor(Qt::blue));
        QCOMPARE(child<QLabel>(dialog, "labelColor")->styleSheet(), QStringLiteral("QLabel{background:#0000ff;}"));
    }

    void sizeDialogImageKeepsTheArea_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("topology");
        QTest::addColumn<QSize>("preview");
        // The area of the default 1500 by 1500, 2250000, is kept while the sides take the
        // picture's ratio: 2000 * 1125 is exactly that. For 2:1 the width is the root of 4500000,
        // about 2121.3, and the height 1060.7; both are cut and not rounded. The preview is 16
        // wide, so its height is 16 * 1080 / 1920 = 9.
        QTest::newRow("16:9") << QSize(1920, 1080) << QSize(2000, 1125) << QSize(16, 9);
        QTest::newRow("2:1") << QSize(1000, 500) << QSize(2121, 1060) << QSize(16, 8);
        QTest::newRow("1:10") << QSize(100, 1000) << QSize(474, 4743) << QSize(16, 160);
    }

    void sizeDialogImageKeepsTheArea()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, topology);
        QFETCH(QSize, preview);
        // The cached background file has no suffix: the content decides.
        const QString path = image(QTest::currentDataTag(), picture.width(), picture.height());
        TopologySizeDialog dialog(false);
        // An image set by the caller is the one that the topology already has, so it counts as
        // present but not as changed.
        dialog.setBackgroundImage(path);
        QCOMPARE(size(dialog), topology);
        QCOMPARE(child<QLabel>(dialog, "labelImage")->pixmap(Qt::ReturnByValue).size(), preview);
        QVERIFY(dialog.hasBackgroundImage());
        QVERIFY(!dialog.isBackgroundImageChanged());
        QCOMPARE(dialog.backgroundImagePath(), path);
    }

    void sizeDialogRefusedImages()
    {
        // The suffix promises a PNG but the content is plain text, so the dialog can refuse it
        // only after trying to read it.
        QFile text(m_files.filePath(QStringLiteral("notes.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();

        // Given by the caller: flagged as an image, path emptied.
        {
            TopologySizeDialog dialog(false);
            QString title, message;
            // Arranged before the call, since the message box blocks setBackgroundImage() until it
            // is answered.
            CpnTest::answerMessageBox(QMessageBox::Ok, &title, &message);
            dialog.setBackgroundImage(text.fileName());
            QCOMPARE(title, QStringLiteral("Rejecting topology background image"));
            QCOMPARE(message, QStringLiteral("The image dimensions appear to be invalid"));
            QVERIFY(dialog.hasBackgroundImage());
            QVERIFY(!dialog.isBackgroundImageChanged());
            QVERIFY(dialog.backgroundImagePath().isEmpty());
            // A refused image must leave the size alone, as there are no dimensions to derive one
            // from.
            QCOMPARE(size(dialog), QSize(1500, 1500));
            // A missing file or an empty path changes nothing, silently.
            dialog.setBackgroundImage(m_files.filePath(QStringLiteral("missing.png")));
            dialog.setBackgroundImage(QString());
            QVERIFY(dialog.hasBackgroundImage());
        }
        // Picked by the user over a topology that has a background: the
        // background stays, nothing is to be uploaded.
        {
            TopologySizeDialog dialog(false);
            dialog.setBackgroundImage(image("current", 400, 400));
            QString message;
            // Both answers are prepared before the click: the file dialog comes first, and the
            // message box opens within the same click once the file has been refused.
            answerFileDialog(text.fileName());
            CpnTest::answerMessageBox(QMessageBox::Ok, nullptr, &message);
            child<QToolButton>(dialog, "tbImage")->click();
            QCOMPARE(message, QStringLiteral("The image dimensions appear to be invalid"));
            QVERIFY(dialog.hasBackgroundImage());
            QVERIFY(!dialog.isBackgroundImageChanged());
            QVERIFY(dialog.backgroundImagePath().isEmpty());
        }
    }

    void sizeDialogPickAndClear()
    {
        TopologySizeDialog dialog(false);
        const QString path = image("picked.png", 600, 300);
        answerFileDialog(path);
        child<QToolButton>(dialog, "tbImage")->click();
        QVERIFY(dialog.hasBackgroundImage());
        // A picture chosen by the user counts as a change, unlike one passed to
        // setBackgroundImage().
        QVERIFY(dialog.isBackgroundImageChanged());
        QCOMPARE(dialog.backgroundImagePath(), path);
        // This dialog started without a background, so clearing the picked image brings it back to
        // the unchanged state, with no path and no preview.
        child<QPushButton>(dialog, "pbClear")->click();
        QVERIFY(!dialog.hasBackgroundImage());
        QVERIFY(!dialog.isBackgroundImageChanged());
        QVERIFY(dialog.backgroundImagePath().isEmpty());
        QVERIFY(child<QLabel>(dialog, "labelImage")->pixmap(Qt::ReturnByValue).isNull());
    }

    void cloneTableOneSource()
    {
        auto lab = topologyEntry(QStringLiteral("Lab"));
        CloneTableWidget table;
        table.setItems({{lab->id(), lab.get()}});
        QSpinBox* count = child<QSpinBox>(table, "nbClonesSpinBox");
        QVERIFY(count->isEnabled());
        QCOMPARE(count->value(), 1);
        QCOMPARE(table.rowCount(), 1);
        // Column 0 names the source and is fixed; column 1 holds the clone's name, which the user
        // may edit.
        QVERIFY(!(table.item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(table.item(0, 1)->flags() & Qt::ItemIsEditable);

        // The name is edited before the count is raised, to show that new rows copy the current
        // text of the existing row and not the original proposal. They copy the source id and the
        // item flags as well.
        table.item(0, 1)->setText(QStringLiteral("Lab copy"));
        count->setValue(3);
        QCOMPARE(table.rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(table.item(row, 0)->text(), QStringLiteral("Lab"));
            QCOMPARE(table.item(row, 1)->text(), QStringLiteral("Lab copy"));
            QCOMPARE(table.item(row, 1)->data(Qt::UserRole).toLongLong(), 5000000001LL);
            QVERIFY(!(table.item(row, 0)->flags() & Qt::ItemIsEditable));
        }
        table.item(2, 1)->setText(QStringLiteral("third"));
        // Lowering the count removes rows from the end, so the one named "third" goes and the
        // earlier names stay.
        count->setValue(2);
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.item(1, 1)->text(), QStringLiteral("Lab copy"));

        // The count is limited to 1 to 99, and the number of rows follows the limited value.
        count->setValue(0);
        QCOMPARE(count->value(), 1);
        count->setValue(150);
        QCOMPARE(count->value(), 99);
        QCOMPARE(table.rowCount(), 99);
    }

    void cloneTableSeveralOrNoSources()
    {
        auto web = topologyEntry(QStringLiteral("Web"), 7);
        auto alpha = topologyEntry(QStringLiteral("alpha"), 9);
        auto office = topologyEntry(QStringLiteral("Office"), 3);
        CloneTableWidget table;
        table.setItems({{7, web.get()}, {9, alpha.get()}, {3, office.get()}});
        // With several sources each gets one row, and the count cannot be changed.
        QVERIFY(!child<QSpinBox>(table, "nbClonesSpinBox")->isEnabled());
        QCOMPARE(table.rowCount(), 3);
        QStringList names;
        QList<qlonglong> ids;
        for (int row = 0; row < 3; ++row) {
            names << table.item(row, 0)->text();
            ids << table.item(row, 1)->data(Qt::UserRole).toLongLong();
        }
        // The rows come in the order of the ids 3, 7, 9 although the items were given as 7, 9, 3.
        // A sort by name that ignored case would put "alpha" first.
        QCOMPARE(names, QStringList({"Office", "Web", "alpha"}));
        QCOMPARE(ids, QList<qlonglong>({3, 7, 9}));

        CloneTableWidget empty;
        empty.setItems({});
        QVERIFY(!child<QSpinBox>(empty, "nbClonesSpinBox")->isEnabled());
        // The slot is called directly because the spin box is disabled. Without a source there is
        // no row to copy, so the table must stay empty.
        empty.nbClonesChangedSlot(4);
        QCOMPARE(empty.rowCount(), 0);
    }

    void cloneDialogNames()
    {
        struct Step
        {
            // With null nothing is clicked: the step checks the name as the dialog stands at that
            // moment.
            const char* choose; // radio button, or null to type the name
            const char* expected;
        };
        struct Case
        {
            const char* source;
            QList<Step> steps;
        };
        // For "Lab" the proposal switches between "Lab cloned" and "Lab rebased", as each choice
        // starts again from the source name. A source called "Lab cloned" gets no second "cloned",
        // but it does get "rebased"; going back to a full clone then leaves "Lab cloned rebased"
        // in place.
        const Case cases[] = {
            {"Lab",
             {{nullptr, "Lab cloned"}, {"radioRebased", "Lab rebased"}, {"radioLinked", "Lab cloned"},
              {"radioFull", "Lab cloned"}}},
            // The suffix is never added twice; a proposal that the source
            // name already ends in stays.
            {"Lab cloned",
             {{nullptr, "Lab cloned"}, {"radioRebased", "Lab cloned rebased"}, {"radioFull", "Lab cloned rebased"}}},
        };
        // Each case has its own dialog, and its steps run in order on it, so the name expected in
        // one step depends on the clicks before it.
        for (const Case& c : cases) {
            auto entry = topologyEntry(QString::fromLatin1(c.source));
            TopologyCloneDialog dialog(entry.get());
            CloneTableWidget* table = child<CloneTableWidget>(dialog, "cloneTable");
            QVERIFY(child<QRadioButton>(dialog, "radioFull")->isChecked());
            QCOMPARE(table->rowCount(), 1);
            QCOMPARE(table->item(0, 0)->text(), QString::fromLatin1(c.source));
            for (const Step& step : c.steps) {
                if (step.choose)
                    child<QRadioButton>(dialog, step.choose)->click();
                QCOMPARE(table->item(0, 1)->text(), QString::fromLatin1(step.expected));
            }
        }

        // A name typed by the user, and the rows added by the clone count,
        // stay as they are.
        auto lab = topologyEntry(QStringLiteral("Lab"));
        TopologyCloneDialog dialog(lab.get());
        CloneTableWidget* table = child<CloneTableWidget>(dialog, "cloneTable");
        // The count is raised first, so the second row copies the proposal "Lab cloned". Only then
        // is the first row renamed; the switch to a rebased clone must change neither.
        child<QSpinBox>(dialog, "nbClonesSpinBox")->setValue(2);
        table->item(0, 1)->setText(QStringLiteral("Mine"));
        child<QRadioButton>(dialog, "radioRebased")->click();
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Mine"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Lab cloned"));
    }

    void cloneDialogRequests()
    {
        auto lab = topologyEntry(QStringLiteral("Lab"));
        TopologyCloneDialog dialog(lab.get());
        CloneTableWidget* table = child<CloneTableWidget>(dialog, "cloneTable");
        QCOMPARE(dialog.cloneType(), 0);
        QCOMPARE(dialog.cloneJobFlags(), 0);
        child<QSpinBox>(dialog, "nbClonesSpinBox")->setValue(3);
        const char* names[] = {"first", "second", "third"};
        for (int row = 0; row < 3; ++row)
            table->item(row, 1)->setText(QString::fromLatin1(names[row]));

        // The key is the id of the source, so three clones of one topology lie under a single key.
        // A plain map would keep just one of them.
        const QMultiMap<qlonglong, Vsr::TopologyEntryPtr> clones = dialog.clones();
        QCOMPARE(clones.size(), 3);
        QCOMPARE(clones.uniqueKeys(), QList<qlonglong>({5000000001LL}));
        QStringList sent;
        for (const Vsr::TopologyEntryPtr& clone : clones)
            sent << clone->name;
        // QMultiMap returns values with the same key from the newest to the oldest, so the rows
        // come out in reverse.
        QCOMPARE(sent, QStringList({"third", "second", "first"}));

        struct Case
        {
            const char* radio;
            bool keepMac;
            int type, flags;
        };
        // The type is 1 for linked, 2 for rebased and 0 for full. The flags depend only on the
        // check box, 2 when the MAC addresses are kept and 0 otherwise, which the two rows with
        // different types and the same flags show.
        const Case cases[] = {
            {"radioLinked", false, 1, 0},
            {"radioRebased", true, 2, 2},
            {"radioFull", true, 0, 2},
        };
        for (const Case& c : cases) {
            child<QRadioButton>(dialog, c.radio)->click();
            child<QCheckBox>(dialog, "keepMacAddressesCheckBox")->setChecked(c.keepMac);
            QCOMPARE(dialog.cloneType(), c.type);
            QCOMPARE(dialog.cloneJobFlags(), c.flags);
        }
    }
};

// Creates the QApplication that the dialogs need before any test slot runs.
QTEST_MAIN(TestWorkspaceDialogs)
#include "tst_workspacedialogs.moc"
