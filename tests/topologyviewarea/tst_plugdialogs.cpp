// The three dialogs in which the user picks plugs: for a wire being drawn,
// for loose wire ends lying on an entity, and for a wire end dropped on an
// entity. They only collect the choice.
#include <EntityPluggingDialog.h>
#include <EntityPluggingWidget.h>
#include <ModalAnswer.h>
#include <OfflineTopology.h>
#include <WirePlugSelector.h>
#include <WirePlugToEntityDialog.h>

#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using CpnTest::OfflineTopology;

namespace
{

// An entity whose free plugs are exactly `free`, among plugs 0 to 7.
VsrClient::Entity* entityWithFreePlugs(OfflineTopology* topology, qlonglong id, const QString& name,
                                       const QList<int>& free)
{
    VsrClient::Entity* entity =
        topology->addEntity(id, QStringLiteral("::Vsr::DomainEntry"), name, QPoint(100, 100), 0);
    // The map is keyed by plug number and so runs in ascending order: the order of `free` is lost
    // here. {7, 2, 5} leaves plugs 2, 5 and 7 unused and marks 0, 1, 3, 4 and 6 as used. A number
    // above 7 in `free` matches no plug and has no effect.
    QMap<int, Vsr::Plug> plugs;
    for (int number = 0; number < 8; ++number) {
        Vsr::Plug plug;
        plug.number = number;
        plug.name = QStringLiteral("eth%1").arg(number);
        plug.used = !free.contains(number);
        plugs.insert(number, plug);
    }
    // The whole plug map is replaced through the private data, so whatever addEntity() put there
    // no longer counts.
    OfflineTopology::privateOf(entity)->plugs = plugs;
    return entity;
}

// What a label shows, rich text rendered.
QString shownText(const QLabel* label)
{
    // Plain text is returned untouched, since parsing it would swallow a literal tag. Other
    // formats go through a document, which turns an escaped "&lt;b&gt;" back into "<b>". A test
    // can thus compare with the raw name however the label is set up.
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The ways a dialog is rejected. All three end with the result Rejected, so only
// closedByButtonBox() can tell the first from the other two.
enum class Closing
{
    CancelButton,
    Escape,
    Programmatic
};

void closeDialog(QDialog* dialog, Closing closing)
{
    switch (closing) {
    case Closing::CancelButton:
        // The dialog must have a button box with the object name "buttonBox" that holds a Cancel
        // button, because both lookups are used without a check.
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        break;
    case Closing::Escape:
        // QDialog itself turns Escape into reject(), without passing through the button box.
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Closing::Programmatic:
        dialog->reject();
        break;
    }
}

} // namespace

// QVariant needs this to store the enum in a data column and fetch it again. It specialises a Qt
// template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Closing)

class TestPlugDialogs : public QObject
{
    Q_OBJECT

private slots:
    void selectorOffersFreePlugsInOrder();
    void selectorWithoutFreePlugOrEnd();
    void selectorCancelKeepsPresetPlugs();
    void pluggingDialogRowsAndDuplicates();
    void pluggingDialogSwatches();
    void plugToEntityDialog();
    // Fills the table for the function of the same name. QTest runs it first and does not count it
    // as a test of its own.
    void closedByButtonBox_data();
    void closedByButtonBox();
};

// Opens the selector with a source entity only and accepts another plug than the proposed one. The
// plugs travel through the two int pointers, which the dialog writes when it is accepted.
void TestPlugDialogs::selectorOffersFreePlugsInOrder()
{
    OfflineTopology topology;
    const QString name = QStringLiteral("<b>web</b> & \"db\"");
    VsrClient::Entity* from = entityWithFreePlugs(&topology, 1, name, {7, 2, 5});
    int fromPlug = 2;
    // No plug has number 42, so the 0 expected at the end can only have been written by the
    // dialog.
    int toPlug = 42;
    Cpn::WirePlugSelector selector(from, nullptr, &fromPlug, &toPlug, nullptr);
    auto* fromBox = selector.findChild<QComboBox*>(QStringLiteral("fromComboBox"));
    auto* fromLabel = selector.findChild<QLabel*>(QStringLiteral("fromLabel"));

    QCOMPARE(itemTexts(fromBox), (QStringList{"eth2", "eth5", "eth7"}));
    QCOMPARE(fromBox->currentData().toInt(), 2);
    // A name holding markup shows as written.
    QCOMPARE(shownText(fromLabel), name);
    // The end without entity is hidden and receives 0.
    QVERIFY(selector.findChild<QComboBox*>(QStringLiteral("toComboBox"))->isHidden());
    QVERIFY(selector.findChild<QLabel*>(QStringLiteral("toLabel"))->isHidden());

    // Index 2 is eth7. It differs from the preset plug 2, so the result shows that the choice was
    // taken over.
    fromBox->setCurrentIndex(2);
    // This has to be arranged before exec(), which blocks in its own event loop until the dialog
    // closes.
    CpnTest::answerModal([](QWidget* modal) {
        auto* box = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        box->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    QCOMPARE(selector.exec(), int(QDialog::Accepted));
    QCOMPARE(fromPlug, 7);
    QCOMPARE(toPlug, 0);
}

// Accepts a selector whose source has no free plug: that end is disabled, its list is empty and it
// yields 0, while the other end still yields its only free plug.
void TestPlugDialogs::selectorWithoutFreePlugOrEnd()
{
    OfflineTopology topology;
    VsrClient::Entity* full = entityWithFreePlugs(&topology, 1, QStringLiteral("full"), {});
    VsrClient::Entity* other = entityWithFreePlugs(&topology, 2, QStringLiteral("other"), {3});
    // Plug 5 is free on neither entity and equals neither expected result, so a value left
    // unwritten would show.
    int fromPlug = 5;
    int toPlug = 5;
    // Must come before the constructor, during which the message is logged. QTest also fails the
    // test if the announced message never appears.
    QTest::ignoreMessage(QtCriticalMsg, "Source entity has no available plug. Aborting");
    Cpn::WirePlugSelector selector(full, other, &fromPlug, &toPlug, nullptr);
    QVERIFY(!selector.findChild<QLabel*>(QStringLiteral("fromLabel"))->isEnabled());
    QCOMPARE(selector.findChild<QComboBox*>(QStringLiteral("fromComboBox"))->count(), 0);
    // The dialog is neither shown nor executed. Clicking the button still runs the accept path at
    // once, so the result can be read on the next line.
    selector.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(selector.result(), int(QDialog::Accepted));
    QCOMPARE(fromPlug, 0);
    QCOMPARE(toPlug, 3);
}

// Changes the source plug from 1 to 2 and cancels. The variables of the caller must keep 1 and 4,
// so the choice must not be written while the user is still selecting.
void TestPlugDialogs::selectorCancelKeepsPresetPlugs()
{
    OfflineTopology topology;
    VsrClient::Entity* from = entityWithFreePlugs(&topology, 1, QStringLiteral("a"), {1, 2});
    VsrClient::Entity* to = entityWithFreePlugs(&topology, 2, QStringLiteral("b"), {4});
    int fromPlug = 1;
    int toPlug = 4;
    Cpn::WirePlugSelector selector(from, to, &fromPlug, &toPlug, nullptr);
    selector.findChild<QComboBox*>(QStringLiteral("fromComboBox"))->setCurrentIndex(1);
    selector.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(selector.result(), int(QDialog::Rejected));
    QCOMPARE(fromPlug, 1);
    QCOMPARE(toPlug, 4);
}

void TestPlugDialogs::pluggingDialogRowsAndDuplicates()
{
    OfflineTopology topology;
    VsrClient::Entity* entity = entityWithFreePlugs(&topology, 1, QStringLiteral("switch"), {1, 4});
    // The ids are listed out of order on purpose of the check below: QMap sorts them to 10, 20,
    // 30, and the colours follow their ids.
    const QMap<qlonglong, QString> colours{{30, "#ff0000"}, {10, "#00ff00"}, {20, "#0000ff"}};
    Cpn::EntityPluggingDialog dialog(entity, colours, QPixmap(200, 200), nullptr);
    // Rows in ascending wire id propose the free plugs in turn, then the last.
    QCOMPARE(dialog.row(10)->selectedPlug(), 1);
    QCOMPARE(dialog.row(20)->selectedPlug(), 4);
    QCOMPARE(dialog.row(30)->selectedPlug(), 4);
    // The button belongs to the dialog and stays valid while it is closed and opened again, so one
    // pointer serves all three rounds.
    auto* ok = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);

    // Plug 4 twice: refused as a whole.
    QString title;
    QString text;
    // Arranged before the click, because the message box is modal and holds up the code that opens
    // it.
    CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
    dialog.open();
    ok->click();
    // Retries while events are processed, since the dialog need not be closed yet when click()
    // returns.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("Something is wrong with your configuration, operation aborted"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The Ok button led to the closing, so the flag is set although the result is Rejected.
    QVERIFY(dialog.closedByButtonBox());
    // Not even wire 10 is returned, though its plug 1 was free and chosen once.
    QVERIFY(dialog.selectedPlugs().isEmpty());

    // An unchecked row takes no part, and its widgets are disabled.
    dialog.open();
    // Row 30 is the one that shares plug 4 with row 20. Taking it out leaves 10 on plug 1 and 20
    // on plug 4, which is accepted.
    auto* checkBox = dialog.row(30)->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    checkBox->click();
    QVERIFY(!dialog.row(30)->findChild<QComboBox*>(QStringLiteral("plugComboBox"))->isEnabled());
    QVERIFY(!dialog.row(30)->findChild<QLabel*>(QStringLiteral("wireLabel"))->isEnabled());
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Keyed by wire id. The values are whole plugs, so the name comes along with the number.
    const QMap<qlonglong, Vsr::Plug> plugs = dialog.selectedPlugs();
    QCOMPARE(plugs.keys(), (QList<qlonglong>{10, 20}));
    QCOMPARE(plugs.value(10).number, 1LL);
    QCOMPARE(plugs.value(20).number, 4LL);
    QCOMPARE(QString(plugs.value(20).name), QStringLiteral("eth4"));

    // Nothing checked: accepted, nothing to plug.
    dialog.open();
    // Row 30 is still unchecked from the round before, as the rows keep their state when the
    // dialog opens again. Only these two are left to clear.
    dialog.row(10)->findChild<QCheckBox*>(QStringLiteral("checkBox"))->click();
    dialog.row(20)->findChild<QCheckBox*>(QStringLiteral("checkBox"))->click();
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The map is empty after a refusal as well. Only result() tells the two cases apart.
    QVERIFY(dialog.selectedPlugs().isEmpty());
}

// Checks the colour swatch of a row pixel by pixel: a white frame around a fill in the wire's
// colour.
void TestPlugDialogs::pluggingDialogSwatches()
{
    OfflineTopology topology;
    VsrClient::Entity* entity = entityWithFreePlugs(&topology, 1, QStringLiteral("switch"), {1});
    Cpn::EntityPluggingDialog dialog(entity, {{5, "#3366cc"}}, QPixmap(), nullptr);
    const QImage swatch =
        dialog.row(5)->findChild<QLabel*>(QStringLiteral("colorLabel"))->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(swatch.size(), QSize(20, 20));
    QCOMPARE(QColor(swatch.pixel(10, 10)), QColor("#3366cc"));
    // (2, 2) is already filled while columns 1 and 18 are still white: the frame is two pixels
    // wide, and the fill begins at pixel 2.
    QCOMPARE(QColor(swatch.pixel(2, 2)), QColor("#3366cc"));
    for (const QPoint& frame : {QPoint(0, 0), QPoint(1, 10), QPoint(18, 10), QPoint(10, 19)})
        QCOMPARE(QColor(swatch.pixel(frame)), QColor(Qt::white));
}

void TestPlugDialogs::plugToEntityDialog()
{
    OfflineTopology topology;
    // Read as markup, this name would show as "a&". The label has to show the tags and the "&amp;"
    // literally.
    const QString name = QStringLiteral("a<i>&amp;</i>");
    VsrClient::Entity* entity = entityWithFreePlugs(&topology, 1, name, {6, 0, 3});
    Cpn::WirePlugToEntityDialog dialog(entity, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Wire plugging"));
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("entityPlugComboBox"));
    QCOMPARE(itemTexts(box), (QStringList{"eth0", "eth3", "eth6"}));
    QCOMPARE(box->currentData().toInt(), 0);
    QCOMPARE(shownText(dialog.findChild<QLabel*>(QStringLiteral("entityNameLabel"))), name);
    // Index 2 is eth6, so selectedPlug() must return the plug number 6 and not the index.
    box->setCurrentIndex(2);
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedPlug(), 6);
}

// Two dialogs times three ways of closing give six rows. Only the Cancel rows expect the flag to
// be set.
void TestPlugDialogs::closedByButtonBox_data()
{
    QTest::addColumn<bool>("plugToEntity");
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<bool>("byButtonBox");
    for (const bool plugToEntity : {false, true}) {
        const char* name = plugToEntity ? "wire to entity" : "entity plugging";
        QTest::addRow("%s, Cancel", name) << plugToEntity << Closing::CancelButton << true;
        QTest::addRow("%s, Escape", name) << plugToEntity << Closing::Escape << false;
        QTest::addRow("%s, rejected by its guard", name) << plugToEntity << Closing::Programmatic << false;
    }
}

void TestPlugDialogs::closedByButtonBox()
{
    QFETCH(bool, plugToEntity);
    QFETCH(Closing, closing);
    QFETCH(bool, byButtonBox);
    OfflineTopology topology;
    VsrClient::Entity* entity = entityWithFreePlugs(&topology, 1, QStringLiteral("e"), {1});
    // The base type can own either dialog, and its virtual destructor deletes the right one.
    std::unique_ptr<QDialog> dialog;
    if (plugToEntity)
        dialog.reset(new Cpn::WirePlugToEntityDialog(entity, nullptr));
    else
        dialog.reset(new Cpn::EntityPluggingDialog(entity, {{7, "#000000"}}, QPixmap(), nullptr));
    dialog->show();
    // Waits for a visible window, so that the dialog is really open when the key or click arrives.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    closeDialog(dialog.get(), closing);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // QDialog has no such method, so the pointer must be cast back. The cast is valid because the
    // same variable chose the class above.
    const bool flag = plugToEntity ? static_cast<Cpn::WirePlugToEntityDialog*>(dialog.get())->closedByButtonBox()
                                   : static_cast<Cpn::EntityPluggingDialog*>(dialog.get())->closedByButtonBox();
    QCOMPARE(flag, byButtonBox);
}

// Generates main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPlugDialogs)
#include "tst_plugdialogs.moc"
