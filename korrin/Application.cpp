/*
 * Ties the application object to the framework instance, which supplies its names and translations
 * and takes the exceptions that event handlers throw. The instance must exist first, because the
 * constructor reads its configuration.
 */
#include <korrin/Application.h>

namespace Korrin
{

Application::Application(int& argc, char** argv, Instance* instance) :
    QApplication(argc, argv)
{
    setApplicationName(instance->config().value(QLatin1String(ConfigName)));
    setOrganizationName(instance->config().value(QLatin1String(ConfigOrganization)));
    instance->installTranslations();
}

// Qt's event loop does not support exceptions passing through it, so they end here; such an event
// counts as not handled.
bool Application::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch(...)
    {
        Instance::instance()->handleException();
    }
    return false;
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

} // namespace Korrin

Korrin::Application* createApplication(int& argc, char** argv, const QHash<QString, QString>& config)
{
    Korrin::Instance* instance = Korrin::initialize(config);
    if(!instance)
    {
        instance = Korrin::Instance::instance(); // a second call keeps the first instance
    }
    return new Korrin::Application(argc, argv, instance);
}
