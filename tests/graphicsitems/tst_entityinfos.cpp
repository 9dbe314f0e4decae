// The information box under an entity's graphic: the status icon row and
// its separators, the box's geometry and place, the name cut as the
// Topology/ElideMode setting says, and renaming in place.

#include "EntityInfosGraphics.h"
#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "StatusBarGraphics.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

using namespace Cpn;

namespace {

// Each icon is a separate bit, so one int column can name any set of them: Capture | Usb is 2 | 8
// = 10.
enum Icon { Immutable = 1, Capture = 2, RemoteDisplay = 4, Usb = 8 };

// Sets all four icons, so a bit that is absent hides its icon as well. The row is not laid out
// here; callers follow with updateLayout() before they read widths or positions.
void showIcons(StatusBarGraphics *row, int icons)
{
    row->setImmutableVisible(icons & Immutable);
    row->setCaptureVisible(icons & Capture);
    row->setRemoteDisplayVisible(icons & RemoteDisplay);
    row->setUsbVisible(icons & Usb);
}

// An invalid QVariant removes the key instead of storing something, which is how a test gets the
// state where the user never chose a mode.
void setElideMode(const QVariant &mode)
{
    QSettings settings;
    if (mode.isValid())
        settings.setValue(QStringLiteral("Topology/ElideMode"), mode);
    else
        settings.remove(QStringLiteral("Topology/ElideMode"));
}

} // namespace

class TestEntityInfos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void statusRowLayout_data();
    void statusRowLayout();
    void statusRowSeparators();
    void iconsAreMadeOnFirstShow();

    void boxGeometryFollowsTheRow();
    void boxSitsUnderTheGraphic();
    void nameIsCutAsTheSettingSays_data();
    void nameIsCutAsTheSettingSays();

    void renaming_data();
    void renaming();

private:
    // An empty picture of 64 by 64; the 32 and 64 in boxSitsUnderTheGraphic() come from this size.
    // As a member it outlives the items that are handed its address.
    LibrSvgRenderer m_graphic{QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"/>")};
};

void TestEntityInfos::initTestCase()
{
    // The names must be set before the first QSettings object, because a default-constructed one
    // picks its store from them. Otherwise clear() would empty some other store.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("caprona-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_entityinfos"));
    QSettings().clear();
}

void TestEntityInfos::statusRowLayout_data()
{
    // The widths follow 12 + 26 * n for n icons, with a minimum of 50: two icons give 64, four
    // give 116. One icon would need 38, so the minimum holds and the icon is centred at (50 - 14)
    // / 2 = 18.
    QTest::addColumn<int>("icons");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QList<qreal>>("xs");
    QTest::newRow("none") << 0 << qreal(50) << QList<qreal>{};
    QTest::newRow("capture alone") << int(Capture) << qreal(50) << QList<qreal>{18};
    QTest::newRow("two") << (Capture | Usb) << qreal(64) << QList<qreal>{12, 38};
    QTest::newRow("three") << (Immutable | RemoteDisplay | Usb) << qreal(90) << QList<qreal>{12, 38, 64};
    QTest::newRow("all four") << (Immutable | Capture | RemoteDisplay | Usb) << qreal(116)
                              << QList<qreal>{12, 38, 64, 90};
}

void TestEntityInfos::statusRowLayout()
{
    QFETCH(int, icons);
    QFETCH(qreal, width);
    QFETCH(QList<qreal>, xs);
    StatusBarGraphics row(nullptr);
    showIcons(&row, icons);
    row.updateLayout();
    QCOMPARE(row.width(), width);
    QList<qreal> placed;
    // Positions are collected in the order visibleIcons() gives, so the comparison below checks
    // the order of the icons as well as their places.
    for (QGraphicsItem *icon : row.visibleIcons()) {
        QCOMPARE(icon->boundingRect().size(), QSizeF(14, 14));
        QCOMPARE(icon->y(), qreal(0));
        placed.append(icon->x());
    }
    QCOMPARE(placed, xs);
    // The height falls to 0 without icons while the width stays at 50, so an empty row takes no
    // room above the name.
    QCOMPARE(row.boundingRect(), QRectF(0, 0, width, xs.isEmpty() ? 0 : 16));
}

void TestEntityInfos::statusRowSeparators()
{
    StatusBarGraphics row(nullptr);
    showIcons(&row, Immutable | Capture | RemoteDisplay | Usb);
    row.updateLayout();
    // In row order: immutable, capture, remote display, USB.
    const QVector<QGraphicsItem *> icons = row.visibleIcons();
    QCOMPARE(icons.size(), 4);

    // The image is slightly wider than the row's 116. Calling paint() directly leaves out the
    // child items, so the pixels found below belong to the separators and not to the icons.
    QImage image(120, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    row.paint(&painter, &option, nullptr);
    painter.end();
    QList<int> lines;
    // One scan along the middle of the row finds the x of each vertical line.
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, 8)) > 0)
            lines.append(x);
    }
    // A separator lies midway between two icons: the first ends at 12 + 14 = 26, the second starts
    // at 38, so the line is at 32. The next ones follow at steps of 26.
    QCOMPARE(lines, (QList<int>{32, 58, 84}));
    QCOMPARE(image.pixelColor(32, 4), QColor(150, 150, 150, 200));
    // The line is shorter than the row is high: rows 2 and 13 stay transparent, while rows 4 and 8
    // are painted.
    QCOMPARE(qAlpha(image.pixel(32, 2)), 0);
    QCOMPARE(qAlpha(image.pixel(32, 13)), 0);
}

void TestEntityInfos::iconsAreMadeOnFirstShow()
{
    StatusBarGraphics row(nullptr);
    // Hiding an icon that was not shown before must not create it.
    row.setCaptureVisible(false);
    QVERIFY(row.childItems().isEmpty());
    row.setCaptureVisible(true);
    row.updateLayout();
    QCOMPARE(row.childItems().size(), 1);
    QCOMPARE(row.visibleIconCount(), 1);
    row.setCaptureVisible(false);
    row.updateLayout();
    // Once made, the icon stays as a hidden child and is left out of the count and the width.
    QCOMPARE(row.childItems().size(), 1);
    QVERIFY(!row.childItems().first()->isVisible());
    QCOMPARE(row.visibleIconCount(), 0);
    QCOMPARE(row.width(), qreal(50));
}

void TestEntityInfos::boxGeometryFollowsTheRow()
{
    EntityInfosGraphics box(nullptr, nullptr);
    box.setText(QStringLiteral("a"), QFontMetrics(QFont()), Qt::white, 96);
    const QRectF text = box.textItem()->boundingRect();
    // The box is as wide as the wider of name and row, and the empty row still counts with its 50.
    QCOMPARE(box.boundingRect(), QRectF(0, 0, qMax(text.width(), qreal(50)), text.height()));
    QCOMPARE(box.textItem()->y(), qreal(0));
    QCOMPARE(box.statusBar()->boundingRect().height(), qreal(0));

    box.statusBar()->setCaptureVisible(true);
    box.updateLayout();
    QCOMPARE(box.textItem()->y(), qreal(16));
    QCOMPARE(box.boundingRect().height(), text.height() + 16);
    // The row is centred, 25 being half of its width of 50, and is set 3 down; the name starts at
    // 16 all the same.
    QCOMPARE(box.statusBar()->pos(), QPointF(box.boundingRect().width() / 2 - 25, 3));
    QCOMPARE(box.textItem()->x(), box.boundingRect().width() / 2 - text.width() / 2);
}

void TestEntityInfos::boxSitsUnderTheGraphic()
{
    LibrSvgItem graphic(nullptr);
    graphic.setRenderer(&m_graphic);
    graphic.setPos(10, 20);
    EntityInfosGraphics box(&graphic, nullptr);
    // A name long enough for a box wider than the graphic.
    box.setText(QStringLiteral("a rather long entity name"), QFontMetrics(QFont()), Qt::white, 1000);
    const qreal width = box.boundingRect().width();
    QVERIFY(width > 64);
    // The graphic's centre is at x = 10 + 32 = 42 and its lower edge at y = 20 + 64 = 84, so the
    // box starts 5 below it. A box 100 wide would start at x = -8, left of the graphic.
    QCOMPARE(box.pos(), QPointF(10 + 32 - width / 2, 89));
}

void TestEntityInfos::nameIsCutAsTheSettingSays_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("mode");
    // The stored numbers equal Qt's own values for the modes (left 0, right 1, middle 2, none 3).
    // Numbers outside that range fall back to left, as an absent setting does.
    QTest::newRow("absent: left") << QVariant() << int(Qt::ElideLeft);
    QTest::newRow("1: right") << QVariant(1) << int(Qt::ElideRight);
    QTest::newRow("2: middle") << QVariant(2) << int(Qt::ElideMiddle);
    QTest::newRow("3: none") << QVariant(3) << int(Qt::ElideNone);
    QTest::newRow("7: left") << QVariant(7) << int(Qt::ElideLeft);
    QTest::newRow("-1: left") << QVariant(-1) << int(Qt::ElideLeft);
}

void TestEntityInfos::nameIsCutAsTheSettingSays()
{
    QFETCH(QVariant, setting);
    QFETCH(int, mode);
    setElideMode(setting);
    EntityInfosGraphics box(nullptr, nullptr);
    QCOMPARE(box.elideMode(), mode);
    const QString name = QStringLiteral("web-server-frontend-number-one");
    const QFontMetrics metrics{QFont()};
    // Half of the name's width forces a cut in every mode but ElideNone, which the second
    // comparison below relies on.
    const int maxWidth = metrics.horizontalAdvance(name) / 2;
    box.setText(name, metrics, Qt::white, maxWidth);
    const QString shown = box.textItem()->toPlainText();
    QCOMPARE(shown, metrics.elidedText(name, Qt::TextElideMode(mode), maxWidth));
    QCOMPARE(shown == name, mode == Qt::ElideNone);
    // The uncut name is kept with the text item, since the shown text may have lost part of it.
    QCOMPARE(box.textItem()->data(EntityInfosGraphics::FullNameKey).toString(), name);
    // The store is shared by the whole run, and renaming() builds a box after this.
    setElideMode(QVariant());
}

void TestEntityInfos::renaming_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("focusOut");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("stillEditing");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true << false;
    // The focus row sends no key, so its key and modifiers are unused zeros.
    QTest::newRow("focus out") << 0 << 0 << true << true << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false << false;
    QTest::newRow("Shift+Return goes to the label") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false
                                                    << false << true;
    QTest::newRow("Enter without keypad goes to the label") << int(Qt::Key_Enter) << int(Qt::NoModifier) << false
                                                            << false << true;
}

void TestEntityInfos::renaming()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, focusOut);
    QFETCH(bool, confirmed);
    QFETCH(bool, stillEditing);

    QGraphicsScene scene;
    // The scene owns the box from addItem() on and deletes it, hence the plain new.
    auto *box = new EntityInfosGraphics(nullptr, nullptr);
    scene.addItem(box);
    const QString name = QStringLiteral("a name much wider than the label may be");
    const QFontMetrics metrics{QFont()};
    box->setText(name, metrics, Qt::white, 60);
    const QString cut = box->textItem()->toPlainText();
    QVERIFY(cut != name);
    QSignalSpy renamed(box, &EntityInfosGraphics::shortNameChanged);

    box->startEditing();
    QVERIFY(box->isEditing());
    // Editing starts from the full name, not from the cut label; otherwise a rename would save the
    // ellipsis.
    QCOMPARE(box->textItem()->toPlainText(), name);
    QVERIFY(box->textItem()->textInteractionFlags() & Qt::TextEditorInteraction);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // Events go through the scene so that event filters on the text item see them. The x lands
    // after the name, so the cursor starts at the end.
    scene.sendEvent(box->textItem(), &typed);
    QCOMPARE(box->textItem()->toPlainText(), name + QLatin1Char('x'));

    if (focusOut) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        scene.sendEvent(box->textItem(), &out);
    } else {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
        scene.sendEvent(box->textItem(), &press);
        scene.sendEvent(box->textItem(), &release);
    }

    QCOMPARE(box->isEditing(), stillEditing);
    QCOMPARE(renamed.size(), confirmed ? 1 : 0);
    if (confirmed)
        QCOMPARE(renamed.first().first().toString(), name + QLatin1Char('x'));
    if (!stillEditing) {
        // The former label stays until the entity reports the new name.
        QCOMPARE(box->textItem()->toPlainText(), cut);
        QVERIFY(!(box->textItem()->textInteractionFlags() & Qt::TextEditorInteraction));
        // The filter is gone: later keys do nothing here.
        QKeyEvent again(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        scene.sendEvent(box->textItem(), &again);
        QCOMPARE(renamed.size(), confirmed ? 1 : 0);
    } else {
        // The name and the typed x make size + 1; anything longer shows that the label itself took
        // the key.
        QVERIFY(box->textItem()->toPlainText().size() > name.size() + 1);
    }
}

// The items use fonts and widgets classes, so the macro has to set up a full QApplication.
QTEST_MAIN(TestEntityInfos)
#include "tst_entityinfos.moc"
