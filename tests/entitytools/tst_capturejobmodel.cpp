// The capture job window's table over a stand-in domain: the rows follow the
// jobs the entity announces, and the table empties when the entity goes
// while the window still lists jobs.
#include "StandInDomain.h"

#include <CaptureJobDialog.h>
#include <CaptureJobModel.h>

#include <QPointer>
#include <QTableView>
#include <QtTest>

using namespace Cpn;

class TestCaptureJobModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheAnnouncedJobs();
    void theEntityGoesWhileJobsAreListed();
};

void TestCaptureJobModel::rowsFollowTheAnnouncedJobs()
{
    StandInDomain entity;
    CaptureJobModel model(&entity, nullptr);
    QCOMPARE(model.rowCount(), 0);
    emit entity.captureJobUseInterface(7);
    emit entity.captureJobUseInterface(9);
    QCOMPARE(model.rowCount(), 2);
    emit entity.removeCaptureFiles(7);
    emit entity.removeCaptureFiles(8);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).internalId(), quintptr(9));
}

void TestCaptureJobModel::theEntityGoesWhileJobsAreListed()
{
    QPointer<StandInDomain> entity = new StandInDomain;
    CaptureJobDialog dialog(entity);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(table);
    dialog.show();
    emit entity->captureJobUseInterface(7);
    emit entity->captureJobUseInterface(9);
    QCOMPARE(table->model()->rowCount(), 2);
    table->selectRow(1);

    delete entity;
    QCOMPARE(table->model()->rowCount(), 0);
    // The table repaints and the actions are looked at again over nothing.
    QVERIFY(!dialog.grab().isNull());
    QVERIFY(!table->model()->index(0, 0).isValid());
}

QTEST_MAIN(TestCaptureJobModel)
#include "tst_capturejobmodel.moc"
