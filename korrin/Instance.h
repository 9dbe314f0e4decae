// The process-wide framework instance: the Ice property set every
// connection starts from, the configuration hash, the translators, and
// the funnel for exceptions that escape Qt's event dispatch.
#ifndef KORRIN_INSTANCE_H
#define KORRIN_INSTANCE_H

#include <korrin/types.h>

#include <Ice/Properties.h>

#include <QHash>
#include <QObject>
#include <QString>

class QTranslator;

namespace Korrin
{

// Keys of the configuration hash.
extern const char* const ConfigName;          // "appConfigName"
extern const char* const ConfigOrganization;  // "appConfigOrganization"
extern const char* const ConfigFilename;      // "appConfigFilename"

class Instance : public QObject
{
    Q_OBJECT

public:
    static Instance* instance();

    // A fresh copy of the property set on every call.
    Ice::PropertiesPtr properties() const;
    QString configValue() const;
    const QHash<QString, QString>& config() const;

    // Installs directory/prefix<language>.qm when it can be found.
    void loadTranslation(const QString& prefix, const QString& directory);
    // Qt's own catalogue, then the framework's.
    void installTranslations();

    // Call inside a catch block only: logs the exception being handled.
    void handleException();

Q_SIGNALS:
    void connectionExceptionCaught();

private:
    Instance(const Ice::PropertiesPtr& properties, const QHash<QString, QString>& config);
    ~Instance() override;

    QString language() const;

    Ice::PropertiesPtr _properties;
    QTranslator* _qtTranslator = nullptr;
    QHash<QString, QString> _config;

    friend Instance* initialize(const QHash<QString, QString>& config);
};

// Creates the instance; a second call logs a warning and returns null.
Instance* initialize(const QHash<QString, QString>& config);

// The framework's version record; null once it was destroyed at exit.
const VersionInfo* versionInfo();

} // namespace Korrin

#endif
