// The French catalogues of the common code ("vsrcommon_") and of the client
// library ("libvsrclient_"): carried by every program that links the
// libraries, installed from ":/translations" the way the application and the
// session install them, and faithful to their source texts.
#include <common/PlatformHelpers.h>
#include <korrin/Application.h>
#include <korrin/Instance.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/Formatting.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/SwitchEntry.h>

#include <QtTest>
#include <QXmlStreamReader>

namespace
{

// Texts of the warnings seen since init() last cleared the list. recordMessage() appends to it,
// and the installation tests read it to learn whether installTranslator() complained.
QStringList warnings;
// Handler that was active before initTestCase() installed recordMessage(). It is called without a
// null check, so recordMessage() must not be installed by another route that leaves this unset.
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only warnings are kept, so the qInfo() summary of cataloguesAreFaithful() does not count as
    // one. Whatever its type, the message still goes on to the previous handler, which keeps it in
    // the normal test output.
    if(type == QtWarningMsg)
    {
        warnings.append(text);
    }
    previousHandler(type, context, text);
}

bool warnedAbout(const QString& file)
{
    for(const QString& w : warnings)
    {
        // A substring match: the caller gives the start of a resource path, and the wording or
        // file suffix around it does not matter.
        if(w.contains(file))
        {
            return true;
        }
    }
    return false;
}

// One <message> element of a .ts file, together with the name of the <context> that encloses it.
// These are the keys that QCoreApplication::translate() looks up, plus the expected result.
struct Message
{
    QString context;
    QString source;
    QString disambiguation;
    QString translation;
    // True when the <translation> element has no "type" attribute. It stays false for a message
    // without a <translation> element.
    bool finished = false;
};

// The messages of a committed .ts file.
QList<Message> readCatalogue(const QString& path, QString* error)
{
    // On an open or parse failure the list holds what was read so far, possibly nothing, and
    // *error is set. On success *error is left untouched, so the caller must pass in an empty
    // string.
    QList<Message> messages;
    QFile file(path);
    if(!file.open(QIODevice::ReadOnly))
    {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while(!xml.atEnd())
    {
        xml.readNext();
        if(xml.isStartElement())
        {
            const QStringRef name = xml.name();
            if(name == QLatin1String("context"))
            {
                context.clear();
            }
            else if(name == QLatin1String("name"))
            {
                // readElementText() stops on the end tag of the element it read, so the loop goes
                // on with the next sibling. It also raises a parse error if it meets a child
                // element, which then reaches the caller through xml.hasError().
                context = xml.readElementText();
            }
            else if(name == QLatin1String("message"))
            {
                // Starting from a fresh Message keeps the comment or translation of the previous
                // one from leaking into a message that lacks that element.
                message = Message();
                message.context = context;
            }
            else if(name == QLatin1String("source"))
            {
                message.source = xml.readElementText();
            }
            else if(name == QLatin1String("comment"))
            {
                message.disambiguation = xml.readElementText();
            }
            else if(name == QLatin1String("translation"))
            {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Any value in "type", such as "unfinished", marks the message as not finished.
                // The text is still read, but cataloguesAreFaithful() then expects the source text
                // from the translators.
                message.finished = type.isEmpty();
                message.translation = xml.readElementText();
            }
        }
        else if(xml.isEndElement() && xml.name() == QLatin1String("message"))
        {
            // Appended at the end tag, once the child elements have been read, whatever their
            // order.
            messages.append(message);
        }
    }
    if(xml.hasError())
    {
        *error = xml.errorString();
    }
    return messages;
}

// What a translation must keep of its source: the placeholders (in any
// order), the markup tags (in order) and the line feeds.
QStringList placeholders(const QString& text)
{
    QStringList found;
    // Matches %1 as well as the localized form %L1, and treats them as different placeholders.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%L?\\d+")).globalMatch(text);
    while(it.hasNext())
    {
        found.append(it.next().captured());
    }
    // Sorting lets a translation reorder its placeholders: "%2 of %1" and "%1 of %2" both give %1,
    // %2. Repeats are kept, so using %1 twice where the source has it once is a mismatch.
    found.sort();
    return found;
}

QStringList tags(const QString& text)
{
    // Tags are compared as whole strings, attributes included, and are left unsorted so that a
    // change in nesting or order shows up.
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<[^>]*>")).globalMatch(text);
    while(it.hasNext())
    {
        found.append(it.next().captured());
    }
    return found;
}

// The texts of the table below, as the library produces them.
QString defaultDomainName()
{
    // The name is made at the time of the call, so the result depends on the translators installed
    // at that moment. textTable() and missingCatalogue() rely on this.
    VsrClient::DomainEntry entry(new Vsr::DomainEntry);
    entry.setDefaultValues();
    return entry.name();
}

QString defaultSwitchName()
{
    VsrClient::SwitchEntry entry(new Vsr::SwitchEntry);
    entry.setDefaultValues();
    return entry.name();
}

} // namespace

// The slots form a sequence, because Qt Test runs them in declaration order and installed
// translators stay for the rest of the run. The English checks must come before
// frenchCataloguesInstall(), and the French checks after it. Moving a slot across that point, or
// running a later one alone from the command line, changes what it sees.
class tst_VcTranslations : public QObject
{
    Q_OBJECT

public:
    explicit tst_VcTranslations(const QString& ini) : _ini(ini) {}

private:
    // Path of the settings file that main() also hands to the application, so setLang() changes
    // the language that installTranslator() works with.
    QString _ini;

    void setLang(const QString& lang)
    {
        // The QSettings object is local, so its destructor writes the new value out before
        // setLang() returns.
        QSettings settings(_ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Korrin/Lang"), lang);
    }

    // Source text, context, French text, and the same text as the library
    // produces it (null when the table row has no library call).
    void textTable()
    {
        // Shared by two data functions. Qt Test calls a data function just before its test, so the
        // "produced" column is computed anew each time: in English before the installation, in
        // French after it.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("produced");
        const auto row = [](const char* name, const char* context, const char* source, const char* french,
                            const QString& produced = QString()) {
            // The French literals contain accents and must be decoded as UTF-8. The default for
            // "produced" is a null string, which the tests take as "nothing to compare"; an empty
            // but non-null string would be compared.
            QTest::newRow(name) << QString::fromLatin1(context) << QString::fromUtf8(source)
                                << QString::fromUtf8(french) << produced;
        };
        row("session", "VsrClient::Session", "Caught Ice exception: %1", "Exception Ice interceptée : %1");
        row("catalog", "VsrClient::Catalog", "Catalog item '%1' ACLs update failed",
            "Échec de la mise à jour des listes de contrôle d'accès de l'élément de catalogue '%1'");
        row("user manager, two lines", "VsrClient::UserManager",
            "Could not delete group %1 (ID:%2).\nA group needs to be empty to be deleted.",
            "Impossible de supprimer le groupe %1 (ID:%2).\nUn groupe doit être vide pour être supprimé.");
        row("acl manager", "VsrClient::ACLManager", "Everyone", "Tout le monde");
        row("file transfer", "VsrClient::FileTransferClient", "File download aborted. File %1 already exists.",
            "Téléchargement du fichier annulé. Le fichier %1 existe déjà.");
        row("topology catalog", "VsrClient::TopologyEntryCatalog",
            "Clone job %1 for topology entry %2 (%3) was cancelled",
            "La tâche de clonage %1 de l'entrée de topologie %2 (%3) a été annulée");
        row("domain", "VsrClient::DomainEntry", "Default domain", "Domaine par défaut", defaultDomainName());
        row("switch", "VsrClient::SwitchEntry", "Default switch", "Commutateur par défaut", defaultSwitchName());
        row("node class", "VsrClient::NodeInformation", "Hybrid netcard", "Carte réseau hybride",
            VsrClient::NodeInformation::classDisplayName(QStringLiteral("HybridNetcard")));
        // Just the unit is kept: in French, formatSize() gives "1,50 Kio" for 1536 / 1024, and
        // section 1 after the space is "Kio".
        row("size unit", "QObject", "KiB", "Kio", VsrClient::formatSize(1536, 0, 1024).section(QLatin1Char(' '), 1));
        // The library fills these placeholders itself, so the row checks the bare pattern;
        // libraryTextsInFrench() checks a filled one.
        row("uptime", "QObject", "%1 day(s), %2:%3:%4", "%1 jour(s), %2:%3:%4");
        row("default text", "QObject", "Default", "Par défaut", VsrClient::textOrDefault(QString(), QString()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(recordMessage);
    }

    void init()
    {
        // Runs before each data row too, so the warning count in missingCatalogue() covers a
        // single installation.
        warnings.clear();
    }

    // Linking the libraries is enough: no program calls Q_INIT_RESOURCE for them.
    void cataloguesAreCompiledIn_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("common code") << QStringLiteral(":/translations/vsrcommon_fr.qm");
        QTest::newRow("client library") << QStringLiteral(":/translations/libvsrclient_fr.qm");
        QTest::newRow("framework, beside them") << QStringLiteral(":/translations/korrin_fr.qm");
    }

    void cataloguesAreCompiledIn()
    {
        QFETCH(QString, file);
        QVERIFY(QFile::exists(file));
        // Loaded but never installed, so the texts are still English for the next test.
        QTranslator translator;
        QVERIFY(translator.load(file));
    }

    void textsStayEnglishBeforeInstalling_data() { textTable(); }

    void textsStayEnglishBeforeInstalling()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, produced);
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData()), source);
        if(!produced.isNull())
        {
            QCOMPARE(produced, source);
        }
    }

    // As the application (then the session) does at start-up, in French.
    void frenchCataloguesInstall()
    {
        // The language comes from the settings that main() wrote, fr_FR; the argument is just the
        // file name prefix.
        installTranslator(QStringLiteral("vsrcommon_"));
        installTranslator(QStringLiteral("libvsrclient_"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void textsComeOutInFrench_data() { textTable(); }

    void textsComeOutInFrench()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, french);
        QFETCH(QString, produced);
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData()), french);
        if(!produced.isNull())
        {
            QCOMPARE(produced, french);
        }
    }

    void libraryTextsInFrench()
    {
        // French units and French decimal commas.
        QCOMPARE(VsrClient::formatSize(1536, 0, 1024), QStringLiteral("1,50 Kio"));
        QCOMPARE(VsrClient::formatSize(512, 0, 1024), QStringLiteral("512,00 o"));
        // 93784 s = 86400 + 2 * 3600 + 3 * 60 + 4, hence one day and 02:03:04, each part padded to
        // two digits.
        QCOMPARE(VsrClient::formatUptime(93784), QStringLiteral("1 jour(s), 02:03:04"));
        QCOMPARE(VsrClient::textOrDefault(QString(), QString()), QStringLiteral("Par défaut"));
        QCOMPARE(VsrClient::textOrDefault(QStringLiteral("x"), QString()), QStringLiteral("x"));
    }

    // Every finished translation of the committed catalogues is what the
    // installed translators give, and keeps the placeholders, markup and line
    // feeds of its source; a message not yet translated falls back to its source.
    void cataloguesAreFaithful_data()
    {
        QTest::addColumn<QString>("path");
        // VC_CATALOGUES is a string literal defined by the build, holding the paths of the .ts
        // files separated by '|'.
        for(const QString& path : QStringLiteral(VC_CATALOGUES).split(QLatin1Char('|')))
        {
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }

    void cataloguesAreFaithful()
    {
        QFETCH(QString, path);
        QString error;
        const QList<Message> messages = readCatalogue(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        int unfinished = 0;
        for(const Message& m : messages)
        {
            const QByteArray context = m.context.toUtf8();
            const QByteArray source = m.source.toUtf8();
            const QByteArray disambiguation = m.disambiguation.toUtf8();
            // The disambiguation is part of the lookup key, so two messages with the same source
            // but different comments are told apart. A message without one passes null.
            const QString got = QCoreApplication::translate(context.constData(), source.constData(),
                                                            m.disambiguation.isEmpty() ? nullptr : disambiguation.constData());
            const QString where = m.context + QStringLiteral(": ") + m.source;
            // An empty translation counts as unfinished even without a "type" attribute, and must
            // also fall back to its source.
            if(!m.finished || m.translation.isEmpty())
            {
                ++unfinished;
                QVERIFY2(got == m.source, qPrintable(where));
                continue;
            }
            // QVERIFY2 leaves the function on the first mismatch, so one run reports one faulty
            // message per catalogue, and the summary below appears only when the whole file
            // passes.
            QVERIFY2(got == m.translation, qPrintable(where + QStringLiteral(" gives ") + got));
            QVERIFY2(placeholders(m.translation) == placeholders(m.source), qPrintable(where));
            QVERIFY2(tags(m.translation) == tags(m.source), qPrintable(where));
            QVERIFY2(m.translation.count(QLatin1Char('\n')) == m.source.count(QLatin1Char('\n')), qPrintable(where));
        }
        if(unfinished > 0)
        {
            qInfo("%s: %d of %d messages not translated yet", qPrintable(QFileInfo(path).fileName()), unfinished,
                  int(messages.size()));
        }
    }

    // A language or a prefix without catalogue: a warning (none for English),
    // no translator, and the texts already installed stay as they are.
    void missingCatalogue_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("warned");
        QTest::newRow("German client library") << QStringLiteral("de_DE") << QStringLiteral("libvsrclient_") << true;
        QTest::newRow("German common code") << QStringLiteral("de") << QStringLiteral("vsrcommon_") << true;
        QTest::newRow("English client library") << QStringLiteral("en_US") << QStringLiteral("libvsrclient_") << false;
        QTest::newRow("French, unknown prefix") << QStringLiteral("fr_FR") << QStringLiteral("vsrnothing_") << true;
    }

    void missingCatalogue()
    {
        QFETCH(QString, lang);
        QFETCH(QString, prefix);
        QFETCH(bool, warned);
        setLang(lang);
        installTranslator(prefix);
        // French is restored before the comparisons because a failing QCOMPARE returns at once and
        // would leave the other language in the settings file.
        setLang(QStringLiteral("fr_FR"));
        // The warning has to name the file that was looked for, for example
        // ":/translations/libvsrclient_de_DE".
        QCOMPARE(warnedAbout(QStringLiteral(":/translations/") + prefix + lang), warned);
        // The exact count also catches unrelated or repeated warnings, which the check above would
        // let through.
        QCOMPARE(warnings.size(), warned ? 1 : 0);
        // One text of the client library and one looked up directly show that the French
        // translators are still in place after the attempt.
        QCOMPARE(defaultDomainName(), QStringLiteral("Domaine par défaut"));
        QCOMPARE(QCoreApplication::translate("VsrClient::Session", "Caught Ice exception: %1"),
                 QStringLiteral("Exception Ice interceptée : %1"));
    }
};

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the directory and its settings file outlive the
    // application and the test object.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("caprona.ini"));
    {
        // The inner scope destroys the QSettings object, which writes the file, before
        // createApplication() is given its path.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Korrin/Lang"), QStringLiteral("fr_FR"));
    }
    QHash<QString, QString> config;
    config.insert(QStringLiteral("appConfigName"), QStringLiteral("caprona-test"));
    config.insert(QStringLiteral("appConfigOrganization"), QStringLiteral("ostrelle-test"));
    config.insert(QStringLiteral("appConfigFilename"), ini);
    // The application must exist before qExec() and is built here from the configuration, which is
    // why the file has its own main() instead of a QTEST_MAIN macro.
    QScopedPointer<Korrin::Application> app(createApplication(argc, argv, config));
    tst_VcTranslations test(ini);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vctranslations.moc"
