// The platform monitor window without a platform: its panes before any
// item, the layout of their tiles, a node item whose server texts hold
// markup, and the monitor widget following, leaving and losing items.
#include <EntityInfoListWidget.h>
#include <MeshListWidget.h>
#include <NodeMonitorItem.h>
#include <PlatformMonitorContainer.h>
#include <PlatformMonitorModel.h>
#include <PlatformMonitorWidget.h>
#include <SessionListWidget.h>

#include <libvsrclient/NodeInformation.h>

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

using namespace Cpn;

namespace
{

// The value labels of the five panes (the title labels end in
// "TitleLabel"; the hybrid cards' title is "hybridCardsLabel").
QList<QLabel*> valueLabels(QWidget* monitor)
{
    QList<QLabel*> labels;
    for (QLabel* label : monitor->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (name.endsWith(QLatin1String("Label")) && !name.endsWith(QLatin1String("TitleLabel"))
            && name != QLatin1String("hybridCardsLabel"))
            labels << label;
    }
    return labels;
}

QLabel* paneLabel(QWidget* monitor, const char* pane, const char* label)
{
    for (QWidget* widget : monitor->findChildren<QWidget*>()) {
        if (widget->metaObject()->className() == QByteArray("Cpn::") + pane)
            return widget->findChild<QLabel*>(QString::fromLatin1(label));
    }
    return nullptr;
}

// The node's service details arrive as the node would send them.
void rename(VsrClient::NodeInformation* information, const QString& name)
{
    Korrin::ServiceInfo service;
    service.key = QStringLiteral("node-key");
    service.name = name;
    QMetaObject::invokeMethod(information, "_loadServiceInfoSlot", Q_ARG(::Korrin::ServiceInfo, service));
}

// An offline node named so.
VsrClient::NodeInformation* node(const QString& name, QObject* parent)
{
    auto* information = new VsrClient::NodeInformation(parent);
    rename(information, name);
    return information;
}

} // namespace

class TestPlatformMonitor : public QObject
{
    Q_OBJECT

private slots:
    // Without a session: the title alone and "N/A" in every value label,
    // the form's empty and "TextLabel" texts included; empty side lists.
    void withoutSessionEveryValueIsNotAvailable()
    {
        PlatformMonitorContainer window;
        PlatformMonitorWidget* monitor = window.platformMonitorWidget();
        QVERIFY(monitor);
        QCOMPARE(monitor->title(), QStringLiteral("Platform monitoring"));
        const QList<QLabel*> labels = valueLabels(monitor);
        QCOMPARE(labels.size(), 21);
        for (QLabel* label : labels)
            QVERIFY2(label->text() == QLatin1String("N/A"), qPrintable(label->objectName()));
        QCOMPARE(window.findChild<MeshListWidget*>()->model()->rowCount(), 0);
        QCOMPARE(window.findChild<SessionListWidget*>()->view()->model()->rowCount(), 0);
        QCOMPARE(window.findChild<EntityInfoListWidget*>()->view()->model()->rowCount(), 0);
    }

    // General alone in the first row, two tiles in each of the next two,
    // the spacer below them.
    void tilesTwoPerRowUnderGeneral()
    {
        PlatformMonitorWidget monitor;
        auto* grid = monitor.findChild<QGridLayout*>(QStringLiteral("informationLayout"));
        QVERIFY(grid);
        auto titleAt = [grid](int row, int column) -> QString {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            if (!item)
                return QStringLiteral("-");
            if (!item->widget())
                return QStringLiteral("spacer");
            auto* title = item->widget()->findChild<QWidget*>(QStringLiteral("titleWidget"));
            QLabel* label = title ? title->findChild<QLabel*>() : nullptr;
            return label ? label->text() : QString();
        };
        const QStringList expected{"General",             "-",
                                   "System information",  "veslora settings",
                                   "Hardware monitoring", "veslora monitoring",
                                   "spacer",              "-"};
        QStringList actual;
        for (int row = 0; row < 4; ++row)
            actual << titleAt(row, 0) << titleAt(row, 1);
        QCOMPARE(actual, expected);
    }

    // A node's name is shown as it stands, never read as markup, in the
    // title and in the General pane; capabilities stay markup.
    void serverTextsAreNotMarkup()
    {
        PlatformMonitorWidget monitor;
        QObject owner;
        const QString hostile = QStringLiteral("<img src=\"x\"><b>node</b>");
        NodeMonitorItem item(node(hostile, &owner), nullptr);
        monitor.setCurrentItem(&item);
        QCOMPARE(monitor.title(), QStringLiteral("Platform monitoring: ") + hostile);
        QLabel* name = paneLabel(&monitor, "GeneralInformationWidget", "nameLabel");
        QVERIFY(name);
        QCOMPARE(name->text(), hostile);
        QCOMPARE(name->textFormat(), Qt::PlainText);
        auto* title = monitor.findChild<QWidget*>(QStringLiteral("toolBarWidget"))->findChild<QLabel*>();
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(paneLabel(&monitor, "GeneralInformationWidget", "capabilitiesLabel")->textFormat(), Qt::AutoText);
    }

    // The widget follows one item at a time: a second item silences the
    // first, and the followed item's destruction resets everything.
    void followsOneItemAndForgetsADestroyedOne()
    {
        PlatformMonitorWidget monitor;
        QObject owner;
        NodeMonitorItem first(node(QStringLiteral("first"), &owner), nullptr);
        auto* second = new NodeMonitorItem(node(QStringLiteral("second"), &owner), nullptr);
        monitor.setCurrentItem(&first);
        monitor.setCurrentItem(second);
        QCOMPARE(monitor.title(), QStringLiteral("Platform monitoring: second"));
        rename(first.nodeInformation(), QStringLiteral("renamed"));
        emit first.dataChanged();
        QCOMPARE(monitor.title(), QStringLiteral("Platform monitoring: second"));

        rename(second->nodeInformation(), QStringLiteral("again"));
        emit second->dataChanged();
        QCOMPARE(monitor.title(), QStringLiteral("Platform monitoring: again"));

        delete second;
        QVERIFY(!monitor.currentItem());
        QCOMPARE(monitor.title(), QStringLiteral("Platform monitoring"));
        for (QLabel* label : valueLabels(&monitor))
            QVERIFY2(label->text() == QLatin1String("N/A"), qPrintable(label->objectName()));
    }

    // The entity tree offers no menu while it is empty.
    void emptyEntityTreeHasNoMenu()
    {
        EntityInfoListWidget list(nullptr);
        QMetaObject::invokeMethod(&list, "_viewContextMenuRequestedSlot", Q_ARG(QPoint, QPoint(5, 5)));
        QVERIFY(!list.contextMenuObject()->isVisible());
        QStringList texts;
        for (QAction* action : list.contextMenuObject()->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"Collapse All", "Expand All"}));
    }
};

QTEST_MAIN(TestPlatformMonitor)
#include "tst_platformmonitor.moc"
