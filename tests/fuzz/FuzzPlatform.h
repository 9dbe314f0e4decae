// The local master's side for the file fuzz targets: a Qt application, a
// communicator with a nameless adapter (no endpoints: nothing is reachable)
// and a Platform whose data and seed folders live in a temporary folder
// made for the run. empty() clears the data folder between two inputs, so
// no input sees what an earlier one wrote.
#pragma once

#include "FuzzRoundTrip.h"

#include <localmaster/core/Platform.h>

#include <QtIce/QIceObject.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace Fuzz
{

class FuzzPlatform
{
public:
    static FuzzPlatform& instance()
    {
        static FuzzPlatform platform;
        return platform;
    }

    LocalMaster::Platform& platform() { return *_platform; }
    QString dataDirectory() const { return QDir(_dir.path()).filePath(QStringLiteral("data")); }
    QString seedDirectory() const { return QDir(_dir.path()).filePath(QStringLiteral("seed")); }

    /// Writes data into file, replacing it; the path.
    static QString put(const QString& path, const uint8_t* data, size_t size)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::abort();
        }
        return path;
    }

    /// Removes every file the platform wrote into its data folder.
    void empty()
    {
        QDir(dataDirectory()).removeRecursively();
        QDir().mkpath(dataDirectory());
        QCoreApplication::processEvents();
    }

private:
    FuzzPlatform()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = { name, nullptr };
        _application = new QCoreApplication(argc, argv);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\nqtice.*=false"));
        QDir().mkpath(seedDirectory());
        QtIce::setCommunicator(communicator());
        _adapter = communicator()->createObjectAdapter("");
        _platform = new LocalMaster::Platform(_adapter, dataDirectory(), seedDirectory());
    }

    QTemporaryDir _dir;
    QCoreApplication* _application = nullptr;
    Ice::ObjectAdapterPtr _adapter;
    LocalMaster::Platform* _platform = nullptr;
};

} // namespace Fuzz
