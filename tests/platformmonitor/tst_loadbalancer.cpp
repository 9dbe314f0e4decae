// The load balancer's pieces without a platform: the node panel's bars and
// overload reports, and the table model's texts, roles, flags and order.
#include <ListNodeDelegate.h>
#include <LoadBalancerModel.h>
#include <NodeResourceWidget.h>

#include <libvsrclient/NodeInformation.h>

#include <QComboBox>
#include <QLabel>
#include <QTranslator>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>

using namespace Cpn;

namespace
{

// ResourceInfo carries memory in KiB while the tests give and read MiB: the 131072 MiB of the
// large node go in as 134217728 KiB and show as 128.00 GiB.
const qint64 KiBPerMiB = 1024;

// An offline node offering and holding these figures (memory in MiB).
VsrClient::NodeInformation* node(qint64 processors, qint64 memoryMiB, qint64 allocatedProcessors,
                                 qint64 allocatedMiB, QObject* parent)
{
    // The slots are found by name at run time, so a renamed slot still compiles here but leaves
    // the node without its name or figures. The parent owns the node; the tests declare it before
    // the panel, so the panel is destroyed first.
    auto* information = new VsrClient::NodeInformation(parent);
    QMetaObject::invokeMethod(information, "_loadNameSlot", Q_ARG(QString, QStringLiteral("node-alpha")));
    VsrNode::ResourceInfo resources;
    resources.maxVirtualProcessors = processors;
    resources.maxVirtualMemory = memoryMiB * KiBPerMiB;
    resources.allocatedVirtualProcessors = allocatedProcessors;
    resources.allocatedVirtualMemory = allocatedMiB * KiBPerMiB;
    resources.definedEntities = 5;
    QMetaObject::invokeMethod(information, "_loadResourceInfoSlot", Q_ARG(::VsrNode::ResourceInfo, resources));
    return information;
}

QProgressBar* bar(QWidget* widget, const char* name)
{
    return widget->findChild<QProgressBar*>(QString::fromLatin1(name));
}

LoadBalancerRow row(qlonglong id, const QString& name, int state, const QString& node = QStringLiteral("Auto"))
{
    // State 0 is a checked row, 1 an unchecked one and 2 a locked one; the sorting test relies on
    // that numeric order.
    LoadBalancerRow r;
    r.id = id;
    r.shortName = name;
    r.state = state;
    r.node = node;
    r.supportedNodes = QStringList{QStringLiteral("node-alpha")};
    return r;
}

// The interface in another language: the node words translated.
class FrenchNodeWords : public QTranslator
{
public:
    // Context and plural count are ignored: the two node words are translated wherever they are
    // asked for. The null string for other texts makes Qt fall back to the source text, so the
    // rest of the interface stays in English.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        if (qstrcmp(source, "Not defined") == 0)
            return QStringLiteral("Non d\u00e9fini");
        if (qstrcmp(source, "Auto") == 0)
            return QStringLiteral("Automatique");
        return QString();
    }
};

} // namespace

class TestLoadBalancer : public QObject
{
    Q_OBJECT

private slots:
    void progressBar_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<bool>("estimate");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overloaded");
        QTest::addColumn<int>("rangeMaximum");
        QTest::addColumn<bool>("enabled");
        // Percentages are cut, not rounded: 2 of 3 is 66.67 and shows 66, 2048 of 16384 MiB is
        // 12.5 and shows 12. Memory arrives in MiB and is shown in GiB, 2048 / 1024 = 2.00, while
        // the bar's range stays in MiB.
        QTest::newRow("processors, truncated") << qint64(2) << qint64(3) << false << false << "2 / 3 (66%)" << false << 3 << true;
        QTest::newRow("memory in MiB") << qint64(2048) << qint64(16384) << false << true
                                       << "2.00 GiB / 16.00 GiB (12%)" << false << 16384 << true;
        QTest::newRow("beyond 16 bits") << qint64(70000) << qint64(131072) << false << true
                                        << "68.36 GiB / 128.00 GiB (53%)" << false << 131072 << true;
        // Without an offer there is no percentage to compute, so the text ends after the zero.
        // Holding 4 of 0 counts as an overload, and the range becomes the value itself.
        QTest::newRow("no offer") << qint64(4) << qint64(0) << false << false << "4 / 0" << true << 4 << true;
        QTest::newRow("full is no overload") << qint64(3) << qint64(3) << false << false << "3 / 3 (100%)" << false << 3 << true;
        // Overload starts strictly above the offer. The range then grows to the value, 5 instead
        // of 4, because QProgressBar does not take a value beyond its maximum.
        QTest::newRow("overload grows the range") << qint64(5) << qint64(4) << true << false << "5 / 4 (125%)" << true << 5 << true;
        // An estimate of 0 is a known figure: no text, but an enabled bar with the offer as its
        // range. With -1 there is no estimate: the bar is disabled, and 100 is the maximum a new
        // QProgressBar starts with.
        QTest::newRow("empty estimate") << qint64(0) << qint64(8) << true << false << "" << false << 8 << true;
        QTest::newRow("no estimate") << qint64(-1) << qint64(8) << true << false << "" << false << 100 << false;
    }

    void progressBar()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, maximum);
        QFETCH(bool, estimate);
        QFETCH(bool, memory);
        QObject owner;
        NodeResourceWidget widget(node(8, 1024, 0, 0, &owner), nullptr);
        QProgressBar probe;
        bool overloaded = false;
        widget.updateProgressBar(value, maximum, &probe, &overloaded, estimate, memory);
        QTEST(probe.format(), "text");
        QTEST(overloaded, "overloaded");
        QTEST(probe.maximum(), "rangeMaximum");
        QTEST(probe.isEnabled(), "enabled");
    }

    // A node of 128 GiB (more than 65,535 MiB) shows its real size, and so
    // does a placement of more than 65,535 MiB.
    void largeNodeShowsItsRealSize()
    {
        QObject owner;
        // 131072 is twice 65536, so 16 bits would leave 0 of this node's memory. The 2048 MiB held
        // are 1.56 percent of it, shown as 1.
        NodeResourceWidget widget(node(32, 131072, 2, 2048, &owner), nullptr);
        QCOMPARE(widget.currentMemory(), qint64(2048));
        QCOMPARE(bar(&widget, "memoryCurrentProgressBar")->format(), QStringLiteral("2.00 GiB / 128.00 GiB (1%)"));
        QCOMPARE(bar(&widget, "memoryPrevisionProgressBar")->format(), QString());
        // The estimate bars show what is held plus what is planned: 2048 + 100000 = 102048 MiB,
        // that is 99.66 GiB and 77.86 percent, cut to 77; processors 2 + 4 = 6 of 32, 18.75
        // percent, cut to 18.
        widget.addEstimate(4, 100000);
        QCOMPARE(bar(&widget, "memoryPrevisionProgressBar")->format(),
                 QStringLiteral("99.66 GiB / 128.00 GiB (77%)"));
        QCOMPARE(bar(&widget, "CPUPrevisionProgressBar")->format(), QStringLiteral("6 / 32 (18%)"));
    }

    // Each resource reports its overload once when it starts and once when
    // the last placement is withdrawn; the panel keeps both bits apart.
    void overloadsAreReportedPerResource()
    {
        QObject owner;
        NodeResourceWidget widget(node(4, 4096, 2, 1024, &owner), nullptr);
        QSignalSpy reports(&widget, &NodeResourceWidget::overloaded);
        auto* entities = widget.findChild<QLabel*>(QStringLiteral("numberEntitieslabel"));
        QCOMPARE(entities->text(), QStringLiteral("Number of entities: cur = <b>5</b>"));

        // 2 + 4 = 6 processors exceed the offer of 4, while 1024 + 1024 = 2048 MiB stay within
        // 4096: one report, for the processors.
        widget.addEstimate(4, 1024);
        QCOMPARE(reports.size(), 1);
        // The mask keeps the bits 2 and 4, one for each resource, so that another bit of the
        // reported state cannot make the comparison fail.
        QCOMPARE(reports.last().at(1).toInt() & 6, int(NodeResourceWidget::ProcessorsOverloaded));
        // Now 1024 + 1024 + 4096 = 6144 MiB exceed the offer too. Processors go from 6 to 7 but
        // were over already, so the single new report comes from memory and carries both bits.
        widget.addEstimate(1, 4096);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.last().at(1).toInt() & 6, 6);
        QCOMPARE(entities->text(),
                 QStringLiteral("Number of entities: cur = <b>5</b> / est =  <b>7 <I>(+2)</I></b>"));
        // isHidden is asked because the panel itself is never shown: isVisible would be false for
        // the label in either case.
        QVERIFY(!widget.findChild<QLabel*>(QStringLiteral("warningCPULabel"))->isHidden());

        // Memory falls back under the offer, processors stay above it.
        widget.removeEstimate(1, 4096);
        QCOMPARE(reports.size(), 3);
        QCOMPARE(reports.last().at(1).toInt() & 6, int(NodeResourceWidget::ProcessorsOverloaded));
        widget.removeEstimate(4, 1024);
        QCOMPARE(reports.size(), 4);
        QCOMPARE(reports.last().at(1).toInt() & 6, 0);
        QProgressBar* estimate = bar(&widget, "CPUPrevisionProgressBar");
        QVERIFY(!estimate->isEnabled());
        QCOMPARE(estimate->format(), QString());
        QCOMPARE(entities->text(), QStringLiteral("Number of entities: cur = <b>5</b>"));
        QVERIFY(widget.findChild<QLabel*>(QStringLiteral("warningCPULabel"))->isHidden());
    }

    void modelTextsAndRoles()
    {
        LoadBalancerModel model;
        LoadBalancerRow big = row(7, QStringLiteral("big"), 0, QString());
        big.cpu = 70000;
        big.memory = 100000;
        LoadBalancerRow defined = row(8, QStringLiteral("placed"), 2, QStringLiteral("node-alpha"));
        defined.defined = true;
        LoadBalancerRow homeless = row(9, QStringLiteral("homeless"), 2, QStringLiteral("Not defined"));
        homeless.supportedNodes.clear();
        model.setRows({big, defined, homeless});

        QStringList headers;
        for (int section = 0; section < model.columnCount(); ++section)
            headers << model.headerData(section, Qt::Horizontal).toString();
        // The other tests address cells by these positions: 0 is the check, 1 the short name, 2
        // the node and 5 the information.
        QCOMPARE(headers, (QStringList{"", "Short Name", "Node", "CPU", "Memory", "Information"}));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Not defined"));
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("70000"));
        QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("100000"));
        QCOMPARE(model.index(1, 5).data().toString(), QStringLiteral("Define on: node-alpha"));
        QCOMPARE(model.index(1, 2).data(LoadBalancerModel::NodeRole).toString(), QStringLiteral("node-alpha"));
        QVERIFY(!model.index(1, 1).data(LoadBalancerModel::NodeRole).isValid());
        QVERIFY(!model.index(2, 5).data(Qt::DecorationRole).isNull());
        QCOMPARE(model.rowForId(9), 2);
        QCOMPARE(model.rowForId(10), -1);

        // Locked rows edit nothing; a checked row edits its check and node.
        QCOMPARE(model.flags(model.index(2, 0)), Qt::ItemFlags());
        QCOMPARE(model.flags(model.index(2, 5)), Qt::ItemFlags(Qt::ItemIsEnabled));
        QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x")));
    }

    // The node editor selects the row's node by its value, whatever the
    // language shows.
    void editorSelectsTheRowsNode_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("selected");
        QTest::newRow("not defined") << QStringLiteral("Not defined") << LoadBalancerRow::NoNode;
        QTest::newRow("computed empty") << QString() << LoadBalancerRow::NoNode;
        QTest::newRow("auto") << QStringLiteral("Auto") << LoadBalancerRow::AutoNode;
        QTest::newRow("a node") << QStringLiteral("node-alpha") << QStringLiteral("node-alpha");
        QTest::newRow("defined on a node") << QStringLiteral("defined:node-alpha") << QStringLiteral("node-alpha");
    }

    void editorSelectsTheRowsNode()
    {
        QFETCH(QString, node);
        QFETCH(QString, selected);
        FrenchNodeWords french;
        // Installed before the model and the editor exist, so that their texts are in French when
        // the editor picks its entry; a selection made by comparing displayed words with the
        // English "Auto" would fail here.
        QCoreApplication::installTranslator(&french);
        LoadBalancerModel model;
        LoadBalancerRow entity = row(4, QStringLiteral("web"), 0, node);
        if (node.startsWith(QLatin1String("defined:"))) {
            entity.defined = true;
            entity.state = 2;
            // The prefix is this test's own notation for a row already defined on a node; cutting
            // its 8 characters leaves "node-alpha".
            entity.node = node.mid(8);
        }
        model.setRows({entity});
        ListNodeDelegate delegate(2, 0, nullptr);
        QWidget parent;
        const QModelIndex index = model.index(0, 2);
        QWidget* editor = delegate.createEditor(&parent, QStyleOptionViewItem(), index);
        auto* combo = qobject_cast<QComboBox*>(editor);
        QVERIFY(combo);
        delegate.setEditorData(editor, index);
        const QString shown = model.index(0, 2).data().toString();
        // The displayed text was read while the translator was in place. The combo's item data is
        // the untranslated value, so it can be compared afterwards.
        QCoreApplication::removeTranslator(&french);
        QCOMPARE(combo->currentData().toString(), selected);
        // Proves that the translation was in effect; without it the test would pass in English
        // too.
        if (selected == LoadBalancerRow::NoNode)
            QCOMPARE(shown, QStringLiteral("Non d\u00e9fini"));
    }

    // Writing the same state changes nothing; a new state clears the
    // information; the proxy lists checked, unchecked, then locked rows.
    void stateEditsAndOrder()
    {
        LoadBalancerModel model;
        // The rows go in with states 2, 1, 0, the reverse of the expected order, so an unsorted
        // proxy would list a, b, c and fail.
        LoadBalancerRow locked = row(1, QStringLiteral("a"), 2);
        LoadBalancerRow unchecked = row(2, QStringLiteral("b"), 1, QStringLiteral("Not defined"));
        LoadBalancerRow checked = row(3, QStringLiteral("c"), 0);
        checked.information = QStringLiteral("Cpu overflow");
        model.setRows({locked, unchecked, checked});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!model.setData(model.index(2, 0), 0));
        QCOMPARE(model.index(2, 5).data().toString(), QStringLiteral("Cpu overflow"));
        QVERIFY(changed.isEmpty());

        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortRole(LoadBalancerModel::SortRole);
        proxy.sort(0, Qt::AscendingOrder);
        auto order = [&proxy] {
            QStringList names;
            for (int r = 0; r < proxy.rowCount(); ++r)
                names << proxy.index(r, 1).data().toString();
            return names;
        };
        QCOMPARE(order(), (QStringList{"c", "b", "a"}));

        // From 0 to 1 the entity is no longer checked and its "Cpu overflow" no longer applies.
        // State and information change in different columns, yet a single dataChanged must
        // announce them.
        QVERIFY(model.setData(model.index(2, 0), 1));
        QCOMPARE(model.index(2, 5).data().toString(), QString());
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_MAIN(TestLoadBalancer)
#include "tst_loadbalancer.moc"
