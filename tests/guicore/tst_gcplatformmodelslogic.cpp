// The platform models' own logic without a platform: the mesh summary's
// tables (one line per service, same-server notes, escaping) and the kind
// rows of the entity information model, which file entities by platform
// and drop empty platform rows, over entity records made in the test.
#include <EntityInfoItem.h>
#include <EntityInfoModel.h>
#include <MeshMonitorItem.h>
#include <TypeInfoItem.h>

#include <libvsrclient/EntityInfo.h>

#include <ModelOutline.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Cpn::MeshMonitorItem;
using Line = MeshMonitorItem::TableLine;

Q_DECLARE_METATYPE(Cpn::MeshMonitorItem::TableLine)

namespace
{

const QString TableStart = QStringLiteral("<table class='infoTable' cellspacing='0' width='100%'>");

QString row(const QString& kind, const QString& name, const QString& value)
{
    return QStringLiteral("<tr class='%1'><th width='1%' align='left'>%2:</th><td>%3</td></tr>").arg(kind, name, value);
}

QString table(const QStringList& rows)
{
    return TableStart + rows.join(QString()) + QStringLiteral("</table>");
}

// An entity record holding the texts the platform would send.
std::unique_ptr<VsrClient::EntityInfo> record(const QString& name, const QString& platform)
{
    std::unique_ptr<VsrClient::EntityInfo> info(new VsrClient::EntityInfo(nullptr));
    Vsr::EntityInfoData data;
    data.name = name;
    data.toolTip = name + QStringLiteral(" tip");
    data.entryType = QStringLiteral("::Vsr::DomainEntry");
    data.subType = platform;
    if (!QMetaObject::invokeMethod(info.get(), "_entryChangedSlot", Qt::DirectConnection,
                                   Q_ARG(Vsr::EntityInfoData, data))) {
        return nullptr;
    }
    return info;
}

} // namespace

class tst_GcPlatformModelsLogic : public QObject
{
    Q_OBJECT

private slots:
    void meshTables_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<bool>("perServer");
        QTest::addColumn<QString>("expected");

        const Line master{ QStringLiteral("master"), QStringLiteral("10.0.0.1"), QStringLiteral("m"), true };
        const Line alpha{ QStringLiteral("alpha"), QStringLiteral("10.0.0.2"), QStringLiteral("a"), false };
        const Line beta{ QStringLiteral("beta"), QStringLiteral("10.0.0.2"), QStringLiteral("b"), false };
        const Line gamma{ QStringLiteral("gamma"), QStringLiteral("Default"), QStringLiteral("g"), false };
        const Line delta{ QStringLiteral("delta"), QStringLiteral("Default"), QStringLiteral("<i>d</i>"), false };

        QTest::newRow("no line") << QList<Line>() << true << QStringLiteral("N/A");
        QTest::newRow("per service keeps every value")
            << QList<Line>{ master, alpha, beta } << false
            << table({ row("master", "master", "m"), row("node", "alpha", "a"), row("node", "beta", "b") });
        QTest::newRow("per server notes the first service of a server")
            << QList<Line>{ master, alpha, beta } << true
            << table({ row("master", "master", "m"), row("node", "alpha", "a"),
                       row("node", "beta", "<i>Same server as <b>alpha</b></i>") });
        QTest::newRow("services without address share the default one")
            << QList<Line>{ gamma, delta } << true
            << table({ row("node", "gamma", "g"), row("node", "delta", "<i>Same server as <b>gamma</b></i>") });
        QTest::newRow("values are HTML, inserted as they are")
            << QList<Line>{ delta } << false << table({ row("node", "delta", "<i>d</i>") });
        QTest::newRow("a repeated name replaces the earlier value in place")
            << QList<Line>{ alpha, master, Line{ QStringLiteral("alpha"), QStringLiteral("x"), QStringLiteral("a2"), false } }
            << false << table({ row("node", "alpha", "a2"), row("master", "master", "m") });

        const Line hostile{ QStringLiteral("<b>evil</b> & co"), QStringLiteral("10.0.0.1"), QStringLiteral("v"), false };
        QTest::newRow("service names are escaped, in the note as well")
            << QList<Line>{ hostile, Line{ QStringLiteral("next"), QStringLiteral("10.0.0.1"), QStringLiteral("w"), false } }
            << true
            << table({ row("node", "&lt;b&gt;evil&lt;/b&gt; &amp; co", "v"),
                       row("node", "next", "<i>Same server as <b>&lt;b&gt;evil&lt;/b&gt; &amp; co</b></i>") });
    }

    void meshTables()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(bool, perServer);
        QFETCH(QString, expected);
        QCOMPARE(MeshMonitorItem::tableHtml(lines, perServer), expected);
    }

    void kindAndPlatformNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("domain") << QStringLiteral("::Vsr::DomainEntry") << QStringLiteral("Domain");
        QTest::newRow("kvm") << QStringLiteral("kvm") << QStringLiteral("KVM");
        QTest::newRow("unknown kind as it is") << QStringLiteral("::Vsr::DiodeEntry") << QStringLiteral("::Vsr::DiodeEntry");
    }

    void kindAndPlatformNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(Cpn::TypeInfoItem::displayName(name), text);
    }

    // Domains on two platforms are filed below a row per platform, an
    // entity without platform directly below the kind; the kind keeps its
    // platform rows when its last direct entity goes, a platform row goes
    // with its last entity, and the kind answers empty with the last one.
    void kindRowsFileByPlatform()
    {
        Cpn::EntityInfoModel model;
        auto* kind = new Cpn::TypeInfoItem(QStringLiteral("::Vsr::DomainEntry"), &model, nullptr);
        model.appendItem(model.itemFromIndex(QModelIndex()), kind);

        const auto web = record(QStringLiteral("web"), QStringLiteral("kvm"));
        const auto db = record(QStringLiteral("db"), QStringLiteral("kvm"));
        const auto old = record(QStringLiteral("old"), QStringLiteral("qemu"));
        const auto bare = record(QStringLiteral("bare"), QString());
        QVERIFY(web && db && old && bare);
        kind->fileEntity(1, web.get(), true);
        kind->fileEntity(2, old.get(), true);
        kind->fileEntity(3, db.get(), true);
        kind->fileEntity(4, bare.get(), true);
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  KVM", "    web", "    db", "  Qemu", "    old", "  bare" }));

        // An entity row shows its record: name, tool tip, a status icon.
        const QModelIndex webIndex = model.index(0, 0, model.index(0, 0, model.index(0, 0)));
        QCOMPARE(webIndex.data(Qt::ToolTipRole).toString(), QStringLiteral("web tip"));
        QVERIFY(webIndex.data(Qt::DecorationRole).canConvert<QIcon>());

        // A record's new texts repaint its row, and only its row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        Vsr::EntityInfoData renamed;
        renamed.name = QStringLiteral("web2");
        renamed.entryType = QStringLiteral("::Vsr::DomainEntry");
        renamed.subType = QStringLiteral("kvm");
        QVERIFY(QMetaObject::invokeMethod(web.get(), "_entryChangedSlot", Qt::DirectConnection,
                                          Q_ARG(Vsr::EntityInfoData, renamed)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), webIndex);
        QCOMPARE(webIndex.data().toString(), QStringLiteral("web2"));

        QVERIFY(kind->removeEntity(4));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  KVM", "    web2", "    db", "  Qemu", "    old" }));
        QVERIFY(kind->removeEntity(2));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  KVM", "    web2", "    db" }));
        QVERIFY(kind->removeEntity(99));
        QVERIFY(kind->removeEntity(1));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  KVM", "    db" }));

        // A row taken out is no longer repainted by its record.
        changed.clear();
        QVERIFY(QMetaObject::invokeMethod(web.get(), "_statusChangedSlot", Qt::DirectConnection,
                                          Q_ARG(Ice::Int, 2), Q_ARG(Ice::Long, 7)));
        QVERIFY(changed.isEmpty());

        QVERIFY(!kind->removeEntity(3));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain" }));

        // Platform rows stay while a direct entity goes, and the reverse.
        kind->fileEntity(5, bare.get(), true);
        kind->fileEntity(6, old.get(), true);
        QVERIFY(kind->removeEntity(5));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  Qemu", "    old" }));
        kind->fileEntity(7, bare.get(), true);
        QVERIFY(kind->removeEntity(6));
        QCOMPARE(modelOutline(model), (QStringList{ "Domain", "  bare" }));

        // Emptied, the kind holds nothing; the rows go at the next turn of
        // the event loop.
        kind->fileEntity(8, db.get(), true);
        QPointer<QObject> platformRow = model.itemFromIndex(model.index(1, 0, model.index(0, 0)));
        QVERIFY(platformRow);
        kind->empty();
        QCOMPARE(modelOutline(model), (QStringList{ "Domain" }));
        QVERIFY(!kind->removeEntity(8));
        QTRY_VERIFY(platformRow.isNull());
    }
};

QTEST_MAIN(tst_GcPlatformModelsLogic)
#include "tst_gcplatformmodelslogic.moc"
