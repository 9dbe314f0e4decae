/*
 * Reads the console settings first and, only when they can be used, puts the entity registry and
 * the entity factory on the platform. The registry receives the settings and the media store, so
 * the consoles of its entities follow one configuration. The factory is then published as a
 * servant, and its proxy is kept among the platform's services.
 */
#include <localmaster/entity/EntityComponent.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/ConsoleSettings.h>
#include <localmaster/entity/EntityFactoryI.h>
#include <localmaster/entity/EntityRegistry.h>
#include <localmaster/entity/MediaStore.h>

#include <QDir>
#include <QLoggingCategory>

namespace LocalMaster
{

namespace
{

Q_LOGGING_CATEGORY(lcEntityComponent, "localmaster.entity")

// The folder of the consoles' certificates, inside the platform's data.
const char* const ConsoleTlsFolder = "console-tls";

} // namespace

bool EntityComponent::install(Platform& platform, QSettings& settings)
{
    ConsoleSettings consoles;
    QString error;
    // Loaded before anything is installed: on failure the platform is left without registry and
    // factory, and the reason is in the log.
    if (!ConsoleSettings::load(settings, QDir(platform.dataDirectory()).filePath(QLatin1String(ConsoleTlsFolder)),
                               &consoles, &error)) {
        qCCritical(lcEntityComponent).noquote() << "consoles:" << error;
        return false;
    }
    if (consoles.isTls()) {
        qCInfo(lcEntityComponent).noquote() << QStringLiteral("consoles over TLS on %1 (%2), ports %3-%4")
                                                   .arg(consoles.host(), consoles.address().toString())
                                                   .arg(consoles.firstPort())
                                                   .arg(consoles.lastPort());
    }
    platform.setEntities(new EntityRegistry(platform, new MediaStore(platform), consoles, &platform));

    EntityFactoryI* factory = new EntityFactoryI(platform);
    // uncheckedCast types the proxy without a remote call; the servant's type is known here.
    platform.services().entityFactory =
        Vsr::EntityFactoryPrx::uncheckedCast(platform.add(factory, "entityFactory"));
    factory->setParent(&platform);
    return true;
}

} // namespace LocalMaster
