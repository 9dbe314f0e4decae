/*
 * Creates and holds the process's one Instance and registers the types and resources it relies on.
 * A static object makes the registrations during static initialisation, before initialize() is
 * normally called. The constructor then copies the Ice section of the configuration file into the
 * property set, from which properties() hands out clones. installTranslations() and
 * loadTranslation() take their language from the same look-up and need an existing
 * QCoreApplication. handleException() logs the exception in flight and emits a signal when it is a
 * lost connection.
 */
#include <korrin/Instance.h>
#include <korrin/AccessControlListStream.h>
#include <korrin/Logging.h>

#include <QtIce/QtIceMetaTypes.h>

#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaType>
#include <QSettings>
#include <QTranslator>

#include <exception>

#ifndef KORRIN_REVISION
// A build that defines KORRIN_REVISION must make it a string literal, since QStringLiteral() is
// applied to it below.
#define KORRIN_REVISION ""
#endif

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stays at global scope for the
// namespaced code to call.
static void initKorrinResources()
{
    Q_INIT_RESOURCE(korrin);
}

namespace
{

Korrin::Instance* theInstance = nullptr;

// QDataStream has no operator for long: a list of Ice::Long travels as a
// 32-bit count and 64-bit values.
void saveLongList(QDataStream& out, const void* data)
{
    const Korrin::LongList& list = *static_cast<const Korrin::LongList*>(data);
    // Two values take 4 + 2 * 8 = 20 bytes. loadLongList() reads the same layout, so the two must
    // change together.
    out << quint32(list.size());
    for(Ice::Long v : list)
    {
        out << qint64(v);
    }
}

void loadLongList(QDataStream& in, void* data)
{
    Korrin::LongList& list = *static_cast<Korrin::LongList*>(data);
    list.clear();
    quint32 count = 0;
    in >> count;
    for(quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
    {
        qint64 v = 0;
        in >> v;
        list.append(v);
    }
}

// Qt's reader of a QList reserves the count it reads before it reads any
// element, so a forged count asks for gigabytes. Lists that travel as
// signal arguments are read with this one instead: elements are appended
// as they arrive, up to the end of the data. The form is Qt's own.
template<class T>
void saveList(QDataStream& out, const void* data)
{
    out << *static_cast<const QList<T>*>(data);
}

template<class T>
void loadList(QDataStream& in, void* data)
{
    QList<T>& list = *static_cast<QList<T>*>(data);
    list.clear();
    quint32 count = 0;
    in >> count;
    for(quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
    {
        T v;
        in >> v;
        list.append(v);
    }
    // A failed read still appends one element before the loop sees the status, so a damaged list
    // is emptied rather than passed on in part. With a count of 5 and data for two elements, the
    // third read fails, the loop ends with three entries and all are dropped.
    if(in.status() != QDataStream::Ok)
    {
        list.clear();
    }
}

struct StartupRegistration
{
    StartupRegistration()
    {
        // Makes Ice::Long another name of Qt's 64-bit integer: queued connections look argument
        // types up by the name written in the signal.
        qRegisterMetaType<qint64>("Ice::Long");
        const int intList = qRegisterMetaType<Korrin::IntList>("::Korrin::IntList");
        // Set by hand because qRegisterMetaTypeStreamOperators() would install Qt's own list
        // reader, which reserves by the count.
        QMetaType::registerStreamOperators(intList, saveList<Ice::Int>, loadList<Ice::Int>);
        const int longList = qRegisterMetaType<Korrin::LongList>("::Korrin::LongList");
        QMetaType::registerStreamOperators(longList, saveLongList, loadLongList);
        qRegisterMetaTypeStreamOperators<Korrin::StringList>("::Korrin::StringList");
        qRegisterMetaTypeStreamOperators<Korrin::AccessControlList>("Korrin::AccessControlList");
        const int aclList = qRegisterMetaType<Korrin::ACLList>("Korrin::ACLList");
        QMetaType::registerStreamOperators(aclList, saveList<Korrin::AccessControlList>,
                                           loadList<Korrin::AccessControlList>);
        QtIce::QtIceMetaTypes::registerAll();
        initKorrinResources();
    }
};
const StartupRegistration startupRegistration;

struct VersionRecord
{
    Korrin::VersionInfo info;
    bool alive = true;
    VersionRecord()
    {
        info.version = QStringLiteral("2.7.0");
        info.label = QString();
        info.revision = QStringLiteral(KORRIN_REVISION);
    }
    ~VersionRecord() { alive = false; }
};

} // namespace

namespace Korrin
{

const char* const ConfigName = "appConfigName";
const char* const ConfigOrganization = "appConfigOrganization";
const char* const ConfigFilename = "appConfigFilename";

// After a second call the first instance and its configuration stay in place, and
// Instance::instance() still returns it.
Instance* initialize(const QHash<QString, QString>& config)
{
    if(theInstance)
    {
        qCWarning(lcKorrinApp) << "Instance::initialize() should only be called once";
        return nullptr;
    }
    theInstance = new Instance(Ice::createProperties(), config);
    return theInstance;
}

const VersionInfo* versionInfo()
{
    static VersionRecord record;
    return record.alive ? &record.info : nullptr;
}

Instance* Instance::instance()
{
    return theInstance;
}

Instance::Instance(const Ice::PropertiesPtr& properties, const QHash<QString, QString>& config) :
    _properties(properties),
    _config(config)
{
    const QString file = configValue();
    if(file.isEmpty())
    {
        return;
    }
    QSettings settings(file, QSettings::IniFormat);
    // Must come before the first read: Qt 5 otherwise decodes INI files as Latin-1.
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Ice"));
    for(const QString& key : settings.childKeys())
    {
        // The group's name is stripped from the keys, so the file needs full property names:
        // Ice.Trace.Network=1 under [Ice] sets Ice.Trace.Network.
        _properties->setProperty(key.toUtf8().toStdString(), settings.value(key).toString().toUtf8().toStdString());
    }
    settings.endGroup();
}

Instance::~Instance()
{
    // Only Qt's catalogue is owned here; translators from loadTranslation() are children of the
    // application object.
    if(_qtTranslator)
    {
        QCoreApplication::removeTranslator(_qtTranslator);
        delete _qtTranslator;
    }
}

Ice::PropertiesPtr Instance::properties() const
{
    if(!_properties)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return _properties->clone();
}

QString Instance::configValue() const
{
    return _config.value(QLatin1String(ConfigFilename));
}

const QHash<QString, QString>& Instance::config() const
{
    return _config;
}

// A configured file replaces the application's default settings entirely: if it lacks Korrin/Lang,
// the locale name, such as de_DE, is used without looking at those settings.
QString Instance::language() const
{
    const QString file = configValue();
    QString lang;
    if(!file.isEmpty())
    {
        QSettings settings(file, QSettings::IniFormat);
        lang = settings.value(QStringLiteral("Korrin/Lang")).toString();
    }
    else
    {
        QSettings settings;
        lang = settings.value(QStringLiteral("Korrin/Lang")).toString();
    }
    if(lang.isEmpty())
    {
        lang = QLocale().name();
    }
    return lang;
}

void Instance::installTranslations()
{
    const QString lang = language();
    // Dates and numbers follow the interface's language, not the system's.
    if(!lang.isEmpty() && lang != QLatin1String("C") && lang != QLatin1String("POSIX"))
    {
        QLocale::setDefault(QLocale(lang));
    }
    _qtTranslator = new QTranslator;
    _qtTranslator->load(QStringLiteral("qt_") + lang, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    // Qt searches the translator installed last first, so the framework's texts, installed after
    // this one, win over Qt's.
    QCoreApplication::installTranslator(_qtTranslator);
    initKorrinResources();
    loadTranslation(QStringLiteral("korrin_"), QStringLiteral(":/translations"));
}

void Instance::loadTranslation(const QString& prefix, const QString& directory)
{
    QTranslator* translator = new QTranslator(QCoreApplication::instance());
    const QString lang = language();
    const QString name = directory + QDir::separator() + prefix + lang;
    // For de_AT the name ends in korrin_de_AT; QTranslator also tries shorter names, so
    // korrin_de.qm serves when no Austrian file exists.
    if(translator->load(name))
    {
        QCoreApplication::installTranslator(translator);
        return;
    }
    // English is the texts' own language, and the C locale (what a process
    // started without a locale gets) shows them untranslated too.
    const bool english = lang.startsWith(QLatin1String("en")) || lang == QLatin1String("C")
                         || lang == QLatin1String("POSIX");
    if(!english)
    {
        qWarning() << QObject::tr("The translation file %1 can not be loaded").arg(name);
    }
    delete translator;
}

void Instance::handleException()
{
    // Rethrowing recovers the exception's type; with none being handled, throw ends the process
    // through std::terminate(). The handlers must run from derived to base, or the
    // IceUtil::Exception one would take lost connections and no signal would be sent.
    try
    {
        throw;
    }
    catch(const Ice::ConnectionLostException&)
    {
        qCDebug(lcKorrinApp, "caught ConnectionLost exception");
        Q_EMIT connectionExceptionCaught();
    }
    catch(const IceUtil::Exception& ex)
    {
        // The + 2 skips the leading colons of the type id: ::Ice::TimeoutException is logged as
        // Ice::TimeoutException.
        qCDebug(lcKorrinApp, "caught Ice exception: %s\n%s", ex.ice_id().c_str() + 2, ex.ice_stackTrace().c_str());
    }
    catch(const std::exception& ex)
    {
        qCDebug(lcKorrinApp, "exception caught:\n%s", ex.what());
    }
    catch(...)
    {
        qCDebug(lcKorrinApp, "unknown exception caught");
    }
}

} // namespace Korrin
