// Entity items drawn from the custom graphic their entry names, as the
// session's resource manager has it: the size the entry asks for, clamped,
// one renderer shared by the items that show the same graphic at the same
// size, and the kind's graphic when the platform has no such resource.
#include "EditorFixture.h"
#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <ClientTestSupport.h>
#include <LoggedInClient.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>

#include <common/entries.h>

#include <QPointer>
#include <QtTest>

using namespace Cpn;
using CpnTest::EditorFixture;

namespace {

// Milliseconds, and only an upper limit: the QTRY macros that take it go on as soon as their
// condition holds.
const int Wait = 20000;

// Makes a new entry object on every call, so two entities with equal arguments share values but no
// entry. That lets the renderer comparison below prove sharing by graphic and size.
Vsr::EntityEntryPtr customDomain(const QString &graphic, int width, int height)
{
    Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
    entry->name = QStringLiteral("vm");
    entry->graphic = graphic;
    entry->graphicWidth = width;
    entry->graphicHeight = height;
    return entry;
}

} // namespace

class TestCustomGraphics : public QObject
{
    Q_OBJECT

    LoopbackFramework m_framework;
    LoggedInClient m_client;
    // Declared last, so destroyed first, before the client and the framework.
    QObject m_sessionParent;

private slots:
    void customGraphicsOfTheSession()
    {
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        QVERIFY2(m_client.logIn(m_framework), qPrintable(m_client.errorString));
        QPointer<VsrClient::Session> session = VsrClient::Session::create(m_client.helper, &m_sessionParent);
        QVERIFY(session);
        const QString logo = QStringLiteral("logo.svg");
        // Items look their graphic up when they are made. Without the content at hand they would
        // fall back to the kind's graphic, as the item with the unknown name does below.
        QTRY_VERIFY_WITH_TIMEOUT(!session->resourceManager()->resourceSvg(logo).isEmpty(), Wait);

        {
            // The inner block ends the editor and its items before the client logs out.
            EditorFixture editor;
            const auto item = [&editor](qlonglong id, const Vsr::EntityEntryPtr &entry) {
                return EntityGraphics::createEntityGraphics(editor.topology.addEntity(id, entry, QPoint(100, 100 * id)),
                                                            editor.area.scene(), &editor.area, nullptr);
            };
            EntityGraphics *huge = item(1, customDomain(logo, 100000, 50));
            EntityGraphics *same = item(2, customDomain(logo, 100000, 50));
            EntityGraphics *small = item(3, customDomain(logo, 96, 48));
            EntityGraphics *missing = item(4, customDomain(QStringLiteral("nothing-here.svg"), 96, 48));

            QCOMPARE(huge->customGraphicKey(), logo);
            // The width 100000 is cut to 4096, while the height 50 is within the limits and stays.
            QCOMPARE(huge->graphicItem()->boundingRect(), QRectF(0, 0, 4096, 50));
            QCOMPARE(same->graphicItem()->renderer(), huge->graphicItem()->renderer());
            QCOMPARE(small->graphicItem()->boundingRect(), QRectF(0, 0, 96, 48));
            // Same graphic, other size: the renderer belongs to the pair, not to the name alone.
            QVERIFY(small->graphicItem()->renderer() != huge->graphicItem()->renderer());
            QVERIFY(missing->customGraphicKey().isEmpty());
            QCOMPARE(missing->graphicItem()->renderer(), svgRenderer(GRAPHIC_DOMAIN));

            // The entry asks for another size: the item follows it.
            VsrClient::Entity *entity = small->entity();
            Vsr::EntityEntryPtr resized = customDomain(logo, 0, 64);
            // The replacement is built from nothing, so it has to take over the id of the entry it
            // stands in for.
            resized->id = entity->entry()->entityEntryPtr()->id;
            entity->setEntry(resized);
            Q_EMIT entity->entryChanged(entity);
            // The width 0 is raised to 1 and the height 64 is kept.
            QCOMPARE(small->graphicItem()->boundingRect(), QRectF(0, 0, 1, 64));
        }

        m_client.logOut();
        // The guarded pointer turns null when the session object is destroyed. The framework is
        // stopped after that, not under a live session.
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), Wait);
        m_framework.stop();
    }
};

QTEST_MAIN(TestCustomGraphics)
#include "tst_customgraphics.moc"
