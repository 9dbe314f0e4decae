// The entry properties dialog: pages built from the properties fetched for
// them, switching pages through validation, answers that come late or out
// of order, Apply and Cancel, and the read-only and defined modes.
#include "EntryFixtures.h"

#include <EntryPropertiesDialog.h>
#include <Page.h>
#include <PageList.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Cpn;
using namespace EntryFixtures;

namespace
{

// Keeps the properties requests so that a test answers them, in any order.
class Dialog : public EntryPropertiesDialog
{
public:
    using EntryPropertiesDialog::PropertiesCallback;

    // Made and given the time to ask for its first page.
    Dialog(VsrClient::CatalogItem* item, bool readOnly, bool isDefined)
        : EntryPropertiesDialog(item, nullptr, readOnly, isDefined)
    {
        QCoreApplication::processEvents();
    }

    void requestProperties(const Vsr::EntryPtr&, PropertiesCallback callback) override { pending << callback; }

    // Answers request i (in the order they were made).
    void answer(int i, const Vsr::EntryPropertiesPtr& properties = new Vsr::EntityEntryProperties)
    {
        pending.at(i)(properties);
    }

    QList<PropertiesCallback> pending;
};

QToolButton* button(EntryPropertiesDialog& dialog, const QString& title)
{
    for (QToolButton* candidate : dialog.pageList()->buttons()) {
        if (candidate->text() == title)
            return candidate;
    }
    return nullptr;
}

QStringList checkedButtons(EntryPropertiesDialog& dialog)
{
    QStringList checked;
    for (QToolButton* candidate : dialog.pageList()->buttons()) {
        if (candidate->isChecked())
            checked << candidate->text();
    }
    return checked;
}

QPushButton* push(EntryPropertiesDialog& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

int pagesShown(EntryPropertiesDialog& dialog)
{
    return dialog.findChildren<Page*>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

class TestPropertiesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A folder is no entry: its one page is shown at once, without asking.
    void folderWithoutRequest()
    {
        QObject owner;
        Dialog dialog(folder(&owner), false, false);
        QVERIFY(dialog.pending.isEmpty());
        QVERIFY(dialog.currentPage());
        QCOMPARE(dialog.currentPage()->metaObject()->className(), "Cpn::GeneralPage");
        QCOMPARE(dialog.currentPage()->properties(), Vsr::EntryPropertiesPtr());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties: labs > General"));
    }

    void firstPageAfterTheAnswer()
    {
        QObject owner;
        Dialog dialog(wire(&owner), false, false);
        QCOMPARE(dialog.pending.size(), 1);
        QVERIFY(!dialog.currentPage());
        QCOMPARE(checkedButtons(dialog), QStringList{"General"});
        const Vsr::EntryPropertiesPtr properties = new Vsr::WireEntryProperties;
        dialog.answer(0, properties);
        QCOMPARE(dialog.currentPage()->metaObject()->className(), "Cpn::GeneralPage");
        QCOMPARE(dialog.currentPage()->properties(), properties);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties: link > General"));

        // The page shown asks for nothing when its button is clicked again.
        button(dialog, "General")->click();
        QCOMPARE(dialog.pending.size(), 1);
        QCOMPARE(checkedButtons(dialog), QStringList{"General"});

        // Another page: the first is validated, then built anew.
        button(dialog, "Network")->click();
        QCOMPARE(dialog.pending.size(), 2);
        QVERIFY(!dialog.currentPage());
        QCOMPARE(checkedButtons(dialog), QStringList{"Network"});
        dialog.answer(1);
        QCOMPARE(dialog.currentPage()->metaObject()->className(), "Cpn::WirePage");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties: link > Network"));
        QCOMPARE(pagesShown(dialog), 1);
    }

    // A refusing page keeps the user on it: no request, its button stays.
    void refusalKeepsThePage()
    {
        QObject owner;
        VsrClient::TopologyGateEntry* gateEntry = gate(&owner);
        Dialog dialog(gateEntry, false, false);
        dialog.answer(0);
        Page* general = dialog.currentPage();
        labelNamed(general, "Tags: ")->buddy()->setProperty("text", QStringLiteral("edge"));
        labelNamed(general, "Short name: ")->buddy()->setProperty("text", QString());
        button(dialog, "Details")->click();
        QCOMPARE(dialog.pending.size(), 1);
        QCOMPARE(dialog.currentPage(), general);
        QCOMPARE(checkedButtons(dialog), QStringList{"General"});
        QVERIFY(isRefused(labelNamed(general, "Short name: ")));
        QCOMPARE(gateEntry->tagsString(), QStringLiteral("edge"));

        // Apply stays open on the refusal too.
        QSignalSpy validated(&dialog, &EntryPropertiesDialog::entryValidated);
        dialog.show();
        push(dialog, "Apply")->click();
        QCOMPARE(validated.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    // Only the latest request builds a page, whatever order the answers
    // come in.
    void latestRequestWins_data()
    {
        QTest::addColumn<QList<int>>("answerOrder");

        QTest::newRow("in order") << QList<int>{1, 2};
        QTest::newRow("reversed") << QList<int>{2, 1};
    }

    void latestRequestWins()
    {
        QFETCH(QList<int>, answerOrder);

        QObject owner;
        Dialog dialog(switchEntry(&owner), false, false);
        dialog.answer(0);
        button(dialog, "Network")->click();
        button(dialog, "Details")->click();
        QCOMPARE(dialog.pending.size(), 3);
        QCOMPARE(checkedButtons(dialog), QStringList{"Details"});
        for (int request : answerOrder)
            dialog.answer(request);
        QCOMPARE(pagesShown(dialog), 1);
        QCOMPARE(dialog.currentPage()->metaObject()->className(), "Cpn::DetailsPage");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties: core > Details"));
    }

    // An answer after the dialog is gone is dropped.
    void answerAfterTheDialog()
    {
        QObject owner;
        auto dialog = std::make_unique<Dialog>(wire(&owner), false, false);
        const Dialog::PropertiesCallback callback = dialog->pending.first();
        dialog.reset();
        callback(new Vsr::WireEntryProperties);
    }

    void applyAndCancel()
    {
        QObject owner;
        VsrClient::HybridNetcardEntry* netcard = hybrid(&owner);
        Dialog dialog(netcard, false, false);
        QSignalSpy validated(&dialog, &EntryPropertiesDialog::entryValidated);
        QPushButton* apply = push(dialog, "Apply");
        QPushButton* cancel = push(dialog, "Cancel");
        QCOMPARE(apply->property("class").toString(), QStringLiteral("btn btn--primary"));
        QCOMPARE(cancel->property("class").toString(), QStringLiteral("btn btn--secondary"));

        // Nothing to apply before the first page.
        apply->click();
        QCOMPARE(validated.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.answer(0);
        button(dialog, "Network")->click();
        dialog.answer(1);
        labelNamed(dialog.currentPage(), "Node name")->buddy()->setProperty("text", QStringLiteral("node-3"));
        apply->click();
        QCOMPARE(validated.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(netcard->nodeName(), QStringLiteral("node-3"));
    }

    // Cancel after switching pages: what the pages left wrote stays in the
    // opener's copy, the dialog is rejected.
    void cancelKeepsWhatWasWritten()
    {
        QObject owner;
        VsrClient::WireEntry* entry = wire(&owner);
        Dialog dialog(entry, false, false);
        QSignalSpy validated(&dialog, &EntryPropertiesDialog::entryValidated);
        dialog.answer(0);
        labelNamed(dialog.currentPage(), "Tags: ")->buddy()->setProperty("text", QStringLiteral("core"));
        button(dialog, "Network")->click();
        dialog.answer(1);
        dialog.currentPage()->findChild<QSpinBox*>()->setValue(20);
        push(dialog, "Cancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(validated.count(), 0);
        QCOMPARE(entry->tagsString(), QStringLiteral("core"));
        QCOMPARE(entry->delayForward(), 0);
    }

    // Read-only: every field of every page is locked, nothing is written
    // while moving between pages, and the dialog cannot be applied.
    void readOnly()
    {
        QObject owner;
        VsrClient::WireEntry* entry = wire(&owner);
        entry->setTags(QStringLiteral("core"));
        Dialog dialog(entry, true, false);
        QVERIFY(!push(dialog, "Apply")->isEnabled());
        dialog.answer(0);
        for (QToolButton* pageButton : dialog.pageList()->buttons()) {
            const int requests = dialog.pending.size();
            pageButton->click();
            if (dialog.pending.size() > requests)
                dialog.answer(requests);
            Page* page = dialog.currentPage();
            QVERIFY(page);
            QVERIFY(page->flags() & FieldFlag::ReadOnly);
            for (QLineEdit* line : page->findChildren<QLineEdit*>())
                QVERIFY2(line->isReadOnly(), page->metaObject()->className());
            for (QAbstractSpinBox* spin : page->findChildren<QAbstractSpinBox*>())
                QVERIFY2(spin->isReadOnly(), page->metaObject()->className());
            for (QCheckBox* box : page->findChildren<QCheckBox*>())
                QVERIFY2(!box->isEnabled(), page->metaObject()->className());
            for (QLineEdit* line : page->findChildren<QLineEdit*>())
                line->setText(QStringLiteral("x"));
        }
        button(dialog, "General")->click();
        dialog.answer(dialog.pending.size() - 1);
        QCOMPARE(entry->tagsString(), QStringLiteral("core"));
        QCOMPARE(entry->name(), QStringLiteral("link"));
    }

    // Defined on a node: only the fields meant for it stay editable.
    void defined()
    {
        QObject owner;
        Dialog dialog(domain(QStringLiteral("kvm"), &owner), false, true);
        dialog.answer(0, domainProperties());
        QVERIFY(dialog.currentPage()->isDefined());
        QVERIFY(!qobject_cast<QLineEdit*>(labelNamed(dialog.currentPage(), "Short name: ")->buddy())->isReadOnly());
        button(dialog, "Veslora")->click();
        dialog.answer(1, domainProperties());
        QVERIFY(!labelNamed(dialog.currentPage(), "Immutable")->buddy()->isEnabled());
    }
};

QTEST_MAIN(TestPropertiesDialog)
#include "tst_propertiesdialog.moc"
