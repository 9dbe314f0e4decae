// The framework instance and application object: properties from the
// configuration file, translations, the exception funnel, start-up meta
// types and the version record.
#include <korrin/AccessControlListStream.h>
#include <korrin/Application.h>
#include <korrin/Instance.h>

#include <Ice/Ice.h>

#include <QKeySequence>
#include <QtTest>

#include <functional>

namespace
{

struct LogLine
{
    QtMsgType type;
    // Holds its own copy, as the context passed to the handler carries only a pointer.
    QByteArray category;
    QString text;
};
// At file scope because a Qt message handler is a plain function and cannot carry an object.
QList<LogLine> logLines;
QtMessageHandler previousHandler = nullptr;

// Records each message and passes it on, so that the test log still prints it.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    logLines.append(LogLine{type, QByteArray(context.category), text});
    previousHandler(type, context, text);
}

// Texts logged under one category, in order. Messages from plain qDebug() or qWarning() carry the
// category "default".
QStringList texts(const char* category)
{
    QStringList result;
    for(const LogLine& l : logLines)
    {
        if(l.category == category)
        {
            result.append(l.text);
        }
    }
    return result;
}

// Runs its action for whatever event it receives, which puts an exception inside Qt's event
// dispatch. The counter is raised first, so it shows the delivery even though the action never
// returns.
class Thrower : public QObject
{
public:
    std::function<void()> action;
    int handled = 0;
    bool event(QEvent*) override
    {
        ++handled;
        action();
        return true;
    }
};

} // namespace

// All tests share the one framework instance that main() creates before them. Whatever a test
// changes, such as the language in the settings file, has to be put back for those that follow.
class tst_Instance : public QObject
{
    Q_OBJECT

public:
    explicit tst_Instance(const QString& ini) : _ini(ini) {}

private:
    QString _ini;

    void setLang(const QString& lang)
    {
        // Destroying this object at the end of the function writes the change to the file.
        QSettings settings(_ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Korrin/Lang"), lang);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Wrap the test log's own handler, installed by qExec.
        previousHandler = qInstallMessageHandler(recordMessage);
        // The tests compare what korrin.app logs, so its debug messages must not be filtered out.
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.app.debug=true"));
    }

    void init()
    {
        // Runs before each data row, so the message counts below concern that row alone.
        logLines.clear();
    }

    void applicationTakesNamesFromTheHash()
    {
        QVERIFY(Korrin::Application::instance());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("caprona-test"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("ostrelle-test"));
        QCOMPARE(Korrin::Instance::instance()->configValue(), _ini);
    }

    void propertiesComeFromTheIceGroupOnly()
    {
        Ice::PropertiesPtr a = Korrin::Instance::instance()->properties();
        const Ice::PropertyDict all = a->getPropertiesForPrefix("");
        // An empty prefix matches every property. The file has three keys below Ice, but the
        // nested Sub/Ignored is left out, as is the Korrin group.
        QCOMPARE(int(all.size()), 2);
        QCOMPARE(QString::fromStdString(a->getProperty("Ice.Default.InvocationTimeout")), QStringLiteral("7000"));
        // Key and value both contain non-ASCII letters and must reach Ice as UTF-8.
        QCOMPARE(QString::fromStdString(a->getProperty("Caprona.Caf\xC3\xA9")), QString::fromUtf8("cr\xC3\xA8me"));

        // Each call to properties() has to hand out an independent set: the change made to a must
        // not appear in b.
        a->setProperty("Ice.Default.InvocationTimeout", "1");
        Ice::PropertiesPtr b = Korrin::Instance::instance()->properties();
        QCOMPARE(QString::fromStdString(b->getProperty("Ice.Default.InvocationTimeout")), QStringLiteral("7000"));
    }

    void secondInitializeIsRefused()
    {
        Korrin::Instance* first = Korrin::Instance::instance();
        // The refusal returns null and leaves the first instance, with its configuration, in
        // place.
        QCOMPARE(Korrin::initialize(QHash<QString, QString>()), static_cast<Korrin::Instance*>(nullptr));
        QCOMPARE(Korrin::Instance::instance(), first);
        QCOMPARE(texts("korrin.app"), QStringList{"Instance::initialize() should only be called once"});
    }

    void frenchCatalogueIsInstalled()
    {
        // The start-up language of this test is "fr_FR": found through the
        // fallback to korrin_fr.qm.
        QCOMPARE(QCoreApplication::translate("QObject", "The translation file %1 can not be loaded"),
                 QString::fromUtf8("Le fichier de traduction %1 ne peut pas \xC3\xAAtre charg\xC3\xA9"));
        // Qt's own texts (standard buttons, key names) come from Qt's French
        // catalogue.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        QCOMPARE(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Suppr"));
        // Dates and numbers are written in the interface's language too.
        QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));
        // The decimal comma shows that the default locale was changed, not only the translated
        // texts.
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
    }

    void missingCatalogue_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("warned");
        QTest::newRow("de") << QStringLiteral("de") << true;
        // The source texts are English already, so a missing English catalogue is no reason for a
        // warning.
        QTest::newRow("en") << QStringLiteral("en") << false;
        QTest::newRow("en_GB") << QStringLiteral("en_GB") << false;
        // The C and POSIX locales are the untranslated texts, in English.
        QTest::newRow("C") << QStringLiteral("C") << false;
        QTest::newRow("POSIX") << QStringLiteral("POSIX") << false;
    }

    void missingCatalogue()
    {
        QFETCH(QString, lang);
        QFETCH(bool, warned);
        setLang(lang);
        Korrin::Instance::instance()->loadTranslation(QStringLiteral("korrin_"), QStringLiteral(":/translations"));
        // Restored before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the wrong language for later tests.
        setLang(QStringLiteral("fr_FR"));
        const QString file = QStringLiteral(":/translations") + QDir::separator() + QStringLiteral("korrin_") + lang;
        // The warning is itself in French, since the catalogue loaded at start-up stays installed.
        // The outer quotes are those Qt's debug stream puts around a QString.
        const QStringList expected = warned
            ? QStringList{QString::fromUtf8("\"Le fichier de traduction %1 ne peut pas \xC3\xAAtre charg\xC3\xA9\"").arg(file)}
            : QStringList();
        QCOMPARE(texts("default"), expected);
    }

    void exceptionsEscapingDispatchAreFunnelled_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("emitted");
        QTest::newRow("lost connection") << 0 << QStringLiteral("caught ConnectionLost exception") << 1;
        // A refused connection is an Ice exception too, but only a lost one emits the signal.
        QTest::newRow("refused connection") << 1 << QStringLiteral("caught Ice exception: Ice::ConnectionRefusedException\n") << 0;
        QTest::newRow("std::exception") << 2 << QStringLiteral("exception caught:\nboom") << 0;
        QTest::newRow("anything else") << 3 << QStringLiteral("unknown exception caught") << 0;
    }

    void exceptionsEscapingDispatchAreFunnelled()
    {
        QFETCH(int, kind);
        QFETCH(QString, logged);
        QFETCH(int, emitted);
        QSignalSpy spy(Korrin::Instance::instance(), &Korrin::Instance::connectionExceptionCaught);
        Thrower thrower;
        thrower.action = [kind] {
            switch(kind)
            {
            case 0:
                throw Ice::ConnectionLostException(__FILE__, __LINE__);
            case 1:
                throw Ice::ConnectionRefusedException(__FILE__, __LINE__);
            case 2:
                throw std::runtime_error("boom");
            default:
                // An int matches neither the Ice nor the std::exception handlers, so only a
                // catch-all can take it.
                throw 42;
            }
        };
        QEvent event(QEvent::User);
        // The exception leaves event() before its return true, so the false comes from the place
        // that caught it. Without that catch it would end up here and fail the test.
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
        QCOMPARE(thrower.handled, 1);
        QCOMPARE(texts("korrin.app").size(), 1);
        // Only the beginning is compared, so whatever detail follows it in the message does not
        // matter.
        QVERIFY2(texts("korrin.app").first().startsWith(logged), qPrintable(texts("korrin.app").first()));
        QCOMPARE(spy.count(), emitted);
    }

    void aclListTravelsByItsRegisteredName()
    {
        Korrin::AccessControlList a;
        a.target = QStringLiteral("entity.5");
        a.subject = QStringLiteral("u.3");
        // 0x100000000 needs 33 bits: if the rights were cut to 32 bits, it would come back as 0.
        a.rights = Korrin::LongList{1, Q_INT64_C(0x100000000)};
        a.hSetId = 9;
        Korrin::AccessControlList b;
        b.target = QStringLiteral("topology.1");
        b.subject = QStringLiteral("o");
        b.hSetId = -1;
        const Korrin::ACLList list{a, b};

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and reader must use the same stream version, or the bytes may be read
            // differently.
            out.setVersion(12);
            // QVariant copies the list and writes the type's registered name before the data.
            // Reading finds the type by that name, so both the name and the stream operators have
            // to be registered.
            out << QVariant(QMetaType::type("Korrin::ACLList"), &list);
            QCOMPARE(out.status(), QDataStream::Ok);
        }
        QDataStream in(bytes);
        in.setVersion(12);
        QVariant back;
        in >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        // constData() is untyped, so this cast relies on the variant having been restored as an
        // ACLList.
        const Korrin::ACLList got = *static_cast<const Korrin::ACLList*>(back.constData());
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).target, a.target);
        QCOMPARE(got.at(0).subject, a.subject);
        QCOMPARE(got.at(0).rights, a.rights);
        QCOMPARE(got.at(0).hSetId, a.hSetId);
        QCOMPARE(got.at(1).subject, b.subject);
        QCOMPARE(got.at(1).hSetId, Ice::Long(-1));
        QVERIFY(got.at(1).rights.isEmpty());
    }

    void startupNamesAreRegistered()
    {
        // The name must resolve to Qt's built-in 64-bit type, not to a separate type of its own.
        QCOMPARE(QMetaType::type("Ice::Long"), int(QMetaType::LongLong));
        // The names are looked up as text, so a leading "::" matters: each must be registered
        // exactly as it is written here.
        for(const char* name : {"::Korrin::IntList", "::Korrin::LongList", "::Korrin::StringList",
                                "Korrin::AccessControlList", "Korrin::ACLList", "QSharedPointer<Ice::Exception>",
                                "Ice::ObjectAdapterPtr", "Ice::Identity"})
        {
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        }
    }

    void versionRecord()
    {
        const Korrin::VersionInfo* v = Korrin::versionInfo();
        QVERIFY(v);
        QCOMPARE(v->version, QStringLiteral("2.7.0"));
        QVERIFY(v->label.isEmpty());
        // The revision's value is left open. Only its form is fixed: exactly ten lowercase
        // hexadecimal digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{10}$")).match(v->revision).hasMatch(), qPrintable(v->revision));
    }
};

// Written out instead of using a QTest macro, because the settings file must exist before the
// application is created and the test object needs its path.
int main(int argc, char** argv)
{
    // Declared first, so it is destroyed last and the settings file outlives the application and
    // the test.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("korrin.ini"));
    {
        // The block ends before the application is created, so that the values are on disk when
        // they are read.
        QSettings settings(ini, QSettings::IniFormat);
        // Set before the first value, as the key and value with accented letters have to be
        // written as UTF-8.
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("Ice/Ice.Default.InvocationTimeout"), QStringLiteral("7000"));
        settings.setValue(QString::fromUtf8("Ice/Caprona.Caf\xC3\xA9"), QString::fromUtf8("cr\xC3\xA8me"));
        // A key one level deeper than the others, there to be left out of the Ice properties.
        settings.setValue(QStringLiteral("Ice/Sub/Ignored"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("Korrin/Lang"), QStringLiteral("fr_FR"));
    }
    QHash<QString, QString> config;
    config.insert(QStringLiteral("appConfigName"), QStringLiteral("caprona-test"));
    config.insert(QStringLiteral("appConfigOrganization"), QStringLiteral("ostrelle-test"));
    config.insert(QStringLiteral("appConfigFilename"), ini);
    QScopedPointer<Korrin::Application> app(createApplication(argc, argv, config));
    tst_Instance test(ini);
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instance.moc"
