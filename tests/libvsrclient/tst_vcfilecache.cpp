// The client's file cache without a platform: which remote names become
// local file names, the cache folder and its lock files (two managers
// sharing it, the last one out cleaning up), the SVG text made of cached
// images, and the file transfer client against a transfer object of our
// own on loopback.
#include <ClientTestSupport.h>
#include <ImageFiles.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/ResourceManager.h>

#include <korrin/FileTransferClient.h>
#include <korrin/qiceobj_filetransfer.h>

#include <Ice/Ice.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

namespace
{

// Upper bound in milliseconds for each wait on a signal; a wait ends as soon as the signal comes,
// so only a failing test takes this long.
const int Wait = 10000;

// One server file: what it holds, what it was sent, and its answers.
class FakeTransfer : public _Korrin_FileTransfer
{
public:
    // Ice calls the servant on its own threads, and these four plain fields are read there without
    // the mutex. A test therefore sets them before it starts the request that reads them and
    // leaves them alone while a transfer runs.
    QByteArray content;
    QString name = QStringLiteral("report.pcap");
    bool removeResult = true;
    bool streamResult = true;

    Korrin::ByteArray readFile(Ice::Long offset, Ice::Long size, const Ice::Current&) override
    {
        // QByteArray::mid cuts the block at the end of the content: 1000 bytes asked at offset
        // 2999500 of 3000000 give 500, and an offset past the end gives an empty block. The casts
        // to int hold as long as a test's content stays below 2 GB.
        return content.mid(int(offset), int(size));
    }
    Ice::Long writeFile(const Korrin::ByteArray& data, const Ice::Current&) override
    {
        // The blocks are joined in the order they arrive, so comparing the result with the local
        // file checks their order as well as their bytes. The lock is needed because the test
        // thread reads the same array through written().
        std::lock_guard<std::mutex> lock(_mutex);
        _written.append(data);
        return data.size();
    }
    bool removeFile(const Ice::Current&) override { return removeResult; }
    void finishTransfer(bool, const Ice::Current&) override {}
    Ice::Long getSize(const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counted so that download() can show that a refused download did not even ask for the
        // size.
        ++_sizeRequests;
        return content.size();
    }
    QString getFileName(const Ice::Current&) override { return name; }
    bool beginStream(const Ice::Current&) override { return streamResult; }

    QByteArray written() const
    {
        // The copy is made under the lock, so a block arriving afterwards does not change what the
        // caller holds.
        std::lock_guard<std::mutex> lock(_mutex);
        return _written;
    }
    int sizeRequests() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _sizeRequests;
    }

private:
    // Guards _written and _sizeRequests, the two members that change while calls run; mutable so
    // that the const readers can lock it.
    mutable std::mutex _mutex;
    QByteArray _written;
    int _sizeRequests = 0;
};

// Reads a whole file for a comparison. The marker text keeps a file that cannot be opened apart
// from an empty one and shows up in the failure message.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}



// Announces a finished download to a manager, as its transfer would.
void downloaded(VsrClient::ResourceManager& manager, const QString& key)
{
    // The slot is called by name, and the direct connection makes it finish before this function
    // returns, so callers may check the manager at once. No file is written here: a test whose
    // manager is to read the file puts it in place first. A failing QVERIFY leaves only this
    // helper; the calling test is marked failed but runs on.
    QVERIFY(QMetaObject::invokeMethod(&manager, "_resourceDownloadFinishedSlot", Qt::DirectConnection,
                                      Q_ARG(QString, key),
                                      Q_ARG(QString, VsrClient::ResourceManager::resourceFilePath(key))));
}

// Text that does not parse gives a null element, whose tag name and attributes are empty, so the
// caller's first comparison fails. The parser is not asked to process namespaces, which is why the
// tests can look up "xmlns" and "xlink:href" as plain attribute names.
QDomElement svgRoot(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return QDomElement();
    return document.documentElement();
}

} // namespace

// The tests share one cache folder on disk, removed before the first test and after each one, so
// each test writes the files it needs. The managers are made with a null argument, and their
// download and deletion slots are called by hand in place of a platform.
class tst_VcFileCache : public QObject
{
    Q_OBJECT

    QString _cache;

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the location is read: test mode moves the standard paths to a place of
        // their own. Without it the removal below and in cleanup() would delete the user's real
        // cache.
        QStandardPaths::setTestModeEnabled(true);
        _cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // QDir takes an empty path as the current directory, so going on with one would remove the
        // folder the test was started in.
        QVERIFY(!_cache.isEmpty());
        // Clears what an interrupted earlier run may have left.
        QDir(_cache).removeRecursively();
    }

    // Qt Test calls this after each data row too, and also when a test has failed, so the rows do
    // not see each other's files.
    void cleanup() { QDir(_cache).removeRecursively(); }

    // The cache is the user's own cache folder, never the shared
    // temporary directory, and is made private to the user.
    void cacheIsThePrivateCacheFolder()
    {
        const QString base = VsrClient::FileTransferClient::transferBasePath();
        // The base path ends with a slash; other code here appends a file name to it directly.
        QCOMPARE(base, QDir::cleanPath(_cache) + QLatin1Char('/'));
        QVERIFY(!base.startsWith(QDir::tempPath()));
        QCOMPARE(VsrClient::ResourceManager::resourcesDirectory(), base + QStringLiteral("resources"));

        // Only the innermost folder is named, yet the checks below look at the cache folder two
        // levels up: the folders on the way are made too, and the privacy has to hold at the top.
        QVERIFY(VsrClient::FileTransferClient::makeDirectory(base + QStringLiteral("resources/graphics")));
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The bits are masked because permissions() also reports the rights of the current user as
        // separate flags, so the whole value would not equal the owner's bits alone.
        QCOMPARE(QFileInfo(_cache).permissions() & owner, owner);
        QCOMPARE(int(QFileInfo(_cache).permissions() & others), 0);

        // A folder of the user's own choice is made with its parents.
        QTemporaryDir elsewhere;
        // Neither "a" nor "b" exists yet, so making only the last folder would fail.
        const QString chosen = elsewhere.filePath(QStringLiteral("a/b"));
        QVERIFY(VsrClient::FileTransferClient::makeDirectory(chosen));
        QVERIFY(QFileInfo(chosen).isDir());
    }

    // A remote name is stored locally only as a plain file name: a transfer
    // reduces it to its last component, a resource key must be one already.
    void remoteNames_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("localName");
        // True only where the remote name is already the plain name expected in the second column,
        // so that nothing had to be cut off.
        QTest::addColumn<bool>("keyAccepted");
        QTest::newRow("plain") << "logo.svg" << "logo.svg" << true;
        QTest::newRow("spaces and unicode") << "Logo d'été 2.png" << "Logo d'été 2.png" << true;
        QTest::newRow("iso path") << "isos:/debian-12-netinst.iso" << "debian-12-netinst.iso" << false;
        // The last component is ".bashrc", and a name starting with a dot is refused, so nothing
        // remains; the next row shows the same path shape with a usable last component.
        QTest::newRow("parent directories") << "../../.bashrc" << "" << false;
        QTest::newRow("parent then name") << "../../etc/passwd" << "passwd" << false;
        QTest::newRow("absolute") << "/etc/passwd" << "passwd" << false;
        // A backslash separates components too, on whatever system the client runs.
        QTest::newRow("backslashes") << "..\\..\\evil.png" << "evil.png" << false;
        QTest::newRow("drive") << "C:\\Windows\\evil.png" << "evil.png" << false;
        QTest::newRow("parent") << ".." << "" << false;
        QTest::newRow("current") << "." << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        // Nothing follows the last slash, so the last component is empty and is refused like an
        // empty name.
        QTest::newRow("trailing slash") << "graphics/" << "" << false;
        // The name resembles the manager's own lock files; the leading dot is enough to refuse it.
        QTest::newRow("hidden") << ".graphics.lock.x" << "" << false;
        QTest::newRow("newline") << "a\nb.png" << "" << false;
        // The length 7 counts the NUL in the middle (a, NUL, b, dot, p, n, g). Without it the
        // conversion would stop at the NUL and the row would test the harmless name "a".
        QTest::newRow("nul") << QString::fromUtf16(u"a\u0000b.png", 7) << "" << false;
        // The character U+202E makes the text after it display from right to left, so the name on
        // screen would not show its real ending.
        QTest::newRow("right-to-left override") << QString::fromUtf16(u"gpj\u202Eevil.png") << "" << false;
        // 251 letters and the four characters of ".svg" make 255 bytes, the longest file name
        // common file systems take; the next row has one letter more and is refused, not
        // shortened.
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + ".svg" << QString(251, QLatin1Char('a')) + ".svg"
                                   << true;
        QTest::newRow("256 bytes") << QString(252, QLatin1Char('a')) + ".svg" << "" << false;
    }

    void remoteNames()
    {
        QFETCH(QString, remote);
        QFETCH(QString, localName);
        QFETCH(bool, keyAccepted);
        QCOMPARE(VsrClient::FileTransferClient::localFileName(remote), localName);
        // Unlike localFileName(), this does not reduce the name: "isos:/debian-12-netinst.iso"
        // gives "debian-12-netinst.iso" above but an empty path here.
        const QString path = VsrClient::ResourceManager::resourceFilePath(remote);
        QCOMPARE(path, keyAccepted ? graphicsPath(remote) : QString());
    }

    // Each manager announces itself with a lock file of its own, named by
    // its instance, and takes it away when it goes.
    void lockFiles()
    {
        // The instance part is a UUID as QUuid writes it: braces around lower-case hexadecimal
        // groups of 8, 4, 4, 4 and 12 digits.
        const QRegularExpression name(QStringLiteral("^graphics\\.lock\\.\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$"));
        QScopedPointer<VsrClient::ResourceManager> first(new VsrClient::ResourceManager(nullptr));
        QScopedPointer<VsrClient::ResourceManager> second(new VsrClient::ResourceManager(nullptr));
        for (VsrClient::ResourceManager* manager : { first.data(), second.data() }) {
            const QFileInfo lock(manager->lockFilePath());
            QCOMPARE(lock.absolutePath(), VsrClient::ResourceManager::resourcesDirectory());
            QVERIFY2(name.match(lock.fileName()).hasMatch(), qPrintable(lock.fileName()));
            QVERIFY(lock.isFile());
            // The lock carries no content; that the file exists is all another manager can learn
            // from it.
            QCOMPARE(lock.size(), 0);
        }
        QVERIFY(first->lockFilePath() != second->lockFilePath());

        // The path is copied first because the manager that knows it is gone after reset().
        const QString firstLock = first->lockFilePath();
        first.reset();
        QVERIFY(!QFileInfo::exists(firstLock));
        QVERIFY(QFileInfo::exists(second->lockFilePath()));
    }

    // Files of the shared cache stay while another manager uses it; the
    // last one out removes the files of its own keys, and only those.
    void lastOneOutCleansUp()
    {
        // The three files differ in who knows them at the end: both managers know logo.svg, only
        // the first knows badge.png, and neither is told of unknown.png.
        const QStringList files = { QStringLiteral("logo.svg"), QStringLiteral("badge.png"),
                                    QStringLiteral("unknown.png") };
        for (const QString& file : files)
            QVERIFY(ImageFiles::write(graphicsPath(file), "x"));

        QScopedPointer<VsrClient::ResourceManager> first(new VsrClient::ResourceManager(nullptr));
        QScopedPointer<VsrClient::ResourceManager> second(new VsrClient::ResourceManager(nullptr));
        // The spy listens to the second manager only. It hears one addition, its own logo.svg,
        // because managers share the folder but not their keys or signals.
        QSignalSpy added(second.data(), &VsrClient::ResourceManager::resourceAdded);
        downloaded(*first, QStringLiteral("logo.svg"));
        downloaded(*first, QStringLiteral("badge.png"));
        downloaded(*second, QStringLiteral("logo.svg"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("logo.svg"));
        QCOMPARE(second->resourceKeys(), QSet<QString>{ QStringLiteral("logo.svg") });

        // The second manager's lock is still there, so the first leaves even the files of its own
        // keys.
        first.reset();
        for (const QString& file : files)
            QVERIFY2(QFileInfo::exists(graphicsPath(file)), qPrintable(file));

        // Now no other lock is left. The second manager knows only logo.svg and removes it;
        // badge.png was a key of the first manager, whose knowledge went with it, so that file
        // stays like the unknown one.
        second.reset();
        QVERIFY(!QFileInfo::exists(graphicsPath(QStringLiteral("logo.svg"))));
        QVERIFY(QFileInfo::exists(graphicsPath(QStringLiteral("badge.png"))));
        QVERIFY(QFileInfo::exists(graphicsPath(QStringLiteral("unknown.png"))));
        QVERIFY(QFileInfo::exists(VsrClient::ResourceManager::resourcesDirectory()));
    }

    // A lock left by a process that ended without its manager keeps every
    // cached file.
    void staleLockKeepsTheCache()
    {
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("logo.svg")), "x"));
        // The name has the form of a real lock, with an instance that belongs to no living
        // manager.
        const QString stale = VsrClient::ResourceManager::resourcesDirectory()
                              + QStringLiteral("/graphics.lock.{00000000-0000-0000-0000-000000000001}");
        QVERIFY(ImageFiles::write(stale, QByteArray()));
        {
            VsrClient::ResourceManager manager(nullptr);
            // Makes logo.svg a key of this manager. Without that the file would survive anyway, as
            // unknown.png does in lastOneOutCleansUp(), and the test would prove nothing about the
            // lock.
            downloaded(manager, QStringLiteral("logo.svg"));
        }
        QVERIFY(QFileInfo::exists(graphicsPath(QStringLiteral("logo.svg"))));
        QVERIFY(QFileInfo::exists(stale));
    }

    // A deletion pushed for a key that is no plain file name removes
    // nothing outside the graphics folder, but is still announced.
    void hostileDeletionTouchesNothing()
    {
        // The file lies in the resources folder, one level above the graphics folder, just where
        // "../victim.svg" would lead.
        const QString victim = VsrClient::ResourceManager::resourcesDirectory() + QStringLiteral("/victim.svg");
        QVERIFY(ImageFiles::write(victim, "keep me"));
        VsrClient::ResourceManager manager(nullptr);
        QSignalSpy deleted(&manager, &VsrClient::ResourceManager::resourceDeleted);
        QVERIFY(QMetaObject::invokeMethod(&manager, "_resourceDeletedSlot", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("../victim.svg"))));
        QCOMPARE(readAll(victim), QByteArray("keep me"));
        QCOMPARE(deleted.size(), 1);
        // Reading is refused as well. A file that is no image would still be wrapped into a
        // document, as the "no image" row below shows, so an empty answer means the file was not
        // read.
        QVERIFY(manager.resourceSvg(QStringLiteral("../victim.svg")).isEmpty());
    }

    // A raster image is wrapped into an SVG document that embeds its bytes.
    void rasterImageIsWrapped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("png") << "badge.png" << ImageFiles::png(20, 10) << 20 << 10 << "image/png";
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"40\"/>";
        // The upper-case ending does not make the file count as SVG text: it is embedded like a
        // raster image, with the size its root element states.
        QTest::newRow("upper-case SVG name") << "LOGO.SVG" << svg << 30 << 40 << "image/svg+xml";
        // Bytes that are no image still give a document, of size 0 x 0. The type is the general
        // one although the name ends in .png, so it does not follow the name here.
        QTest::newRow("no image") << "notes.png" << QByteArray("\x01\x02\x03 not an image") << 0 << 0
                                  << "application/octet-stream";
    }

    void rasterImageIsWrapped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, mimeType);
        QVERIFY(ImageFiles::write(graphicsPath(name), bytes));
        VsrClient::ResourceManager manager(nullptr);

        const QDomElement svg = svgRoot(manager.resourceSvg(name));
        QCOMPARE(svg.tagName(), QStringLiteral("svg"));
        QCOMPARE(svg.attribute(QStringLiteral("xmlns")), QStringLiteral("http://www.w3.org/2000/svg"));
        QCOMPARE(svg.attribute(QStringLiteral("xmlns:xlink")), QStringLiteral("http://www.w3.org/1999/xlink"));
        QCOMPARE(svg.attribute(QStringLiteral("width")), QString::number(width));
        QCOMPARE(svg.attribute(QStringLiteral("height")), QString::number(height));
        // For the 20 x 10 PNG this is "0 0 20 10", so one unit of the document is one pixel of the
        // image.
        QCOMPARE(svg.attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
        const QDomElement image = svg.firstChildElement();
        QCOMPARE(image.tagName(), QStringLiteral("image"));
        QVERIFY(image.nextSiblingElement().isNull());
        QCOMPARE(image.attribute(QStringLiteral("x")), QStringLiteral("0"));
        QCOMPARE(image.attribute(QStringLiteral("y")), QStringLiteral("0"));
        QCOMPARE(image.attribute(QStringLiteral("width")), QString::number(width));
        QCOMPARE(image.attribute(QStringLiteral("height")), QString::number(height));
        // The data address holds the file's bytes unchanged in base64; the image is not encoded
        // anew.
        QCOMPARE(image.attribute(QStringLiteral("xlink:href")),
                 QStringLiteral("data:%1;base64,%2").arg(mimeType, QString::fromLatin1(bytes.toBase64())));
    }

    // An SVG file gets a viewBox from its size when it has none.
    void svgFileGetsAViewBox_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QString>("viewBox");
        QTest::newRow("size") << QByteArray("width=\"100\" height=\"50\"") << "0 0 100 50";
        // Numbers are written with six significant digits, so 12.5 stays as it is and 1234567.8
        // becomes 1.23457e+06.
        QTest::newRow("fractions") << QByteArray("width=\"12.5\" height=\"1234567.8\"") << "0 0 12.5 1.23457e+06";
        QTest::newRow("own viewBox") << QByteArray("width=\"100\" height=\"50\" viewBox=\"5 5 10 10\"") << "5 5 10 10";
        // "100px" is not read as a number and counts as 0, while the plain height is still used.
        QTest::newRow("unit suffix") << QByteArray("width=\"100px\" height=\"50\"") << "0 0 0 50";
        QTest::newRow("no size") << QByteArray() << "0 0 0 0";
    }

    void svgFileGetsAViewBox()
    {
        QFETCH(QByteArray, root);
        QFETCH(QString, viewBox);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.svg"));
        QVERIFY(ImageFiles::write(path, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + root
                                    + "><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>\n"));
        const QDomElement svg = svgRoot(VsrClient::ResourceManager::svgForFile(path));
        QCOMPARE(svg.attribute(QStringLiteral("viewBox")), viewBox);
        // The drawing itself is still the first child, so an SVG file is changed in place and not
        // wrapped in an image element.
        QCOMPARE(svg.firstChildElement().tagName(), QStringLiteral("circle"));
    }

    // SVG text is made once per file; a missing file gives nothing and is
    // not remembered. A file the manager downloads again is read again.
    void svgTextIsCachedUntilTheFileIsReplaced()
    {
        // svgForFile() is static and remembers texts beyond any one manager, so a folder of its
        // own gives this test a path nobody has asked for before.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.svg"));
        // Asked before the file exists: if the empty answer were remembered, the check after
        // writing the file would fail.
        QVERIFY(VsrClient::ResourceManager::svgForFile(path).isEmpty());
        QVERIFY(ImageFiles::write(path, "<svg width=\"1\" height=\"1\"/>"));
        const QByteArray first = VsrClient::ResourceManager::svgForFile(path);
        QVERIFY(first.contains("viewBox=\"0 0 1 1\""));
        // The file is replaced behind the class's back, with no download announced, so the text
        // made from the first version is still returned.
        QVERIFY(ImageFiles::write(path, "<svg width=\"2\" height=\"2\"/>"));
        QCOMPARE(VsrClient::ResourceManager::svgForFile(path), first);

        VsrClient::ResourceManager manager(nullptr);
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("icon.png")), ImageFiles::png(20, 10)));
        // This size and the text on the next line are asked for before the replacement so that
        // there is something old to forget; otherwise the checks at the end would pass even if
        // nothing was dropped.
        QCOMPARE(manager.resourceSize(QStringLiteral("icon.png")), QSize(20, 10));
        QVERIFY(manager.resourceSvg(QStringLiteral("icon.png")).contains("width=\"20\""));
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("icon.png")), ImageFiles::png(40, 30)));
        // The announcement is what makes the manager read again. After it both the size and the
        // text come from the 40 x 30 image.
        downloaded(manager, QStringLiteral("icon.png"));
        QCOMPARE(manager.resourceSize(QStringLiteral("icon.png")), QSize(40, 30));
        QVERIFY(manager.resourceSvg(QStringLiteral("icon.png")).contains("width=\"40\""));
    }

    // Pixmaps fit 128 x 128 and keep their aspect; sizes are the file's own.
    void pixmapsAndSizes()
    {
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("wide.png")), ImageFiles::png(300, 150)));
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("small.png")), ImageFiles::png(20, 10)));
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("logo.svg")),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"256\"/>"));
        VsrClient::ResourceManager manager(nullptr);
        // The longer side becomes 128: 300 x 150 shrinks to 128 x 64, and 64 x 256 below is halved
        // to 32 x 128.
        QCOMPARE(manager.resourcePixmap(QStringLiteral("wide.png")).size(), QSize(128, 64));
        QCOMPARE(manager.resourceSize(QStringLiteral("wide.png")), QSize(300, 150));
        // Small images are enlarged too: 20 x 10 grows by 6.4 to 128 x 64.
        QCOMPARE(manager.resourcePixmap(QStringLiteral("small.png")).size(), QSize(128, 64));
        QCOMPARE(manager.resourcePixmap(QStringLiteral("logo.svg")).size(), QSize(32, 128));
        QCOMPARE(manager.resourceSize(QStringLiteral("logo.svg")), QSize(64, 256));
        QVERIFY(manager.resourcePixmap(QStringLiteral("missing.png")).isNull());
        // A missing file has the size 0 x 0, not the invalid size of -1 x -1 that a default QSize
        // has.
        QCOMPARE(manager.resourceSize(QStringLiteral("missing.png")), QSize(0, 0));
    }

    // Uploads refused before anything is sent: no key and no callback.
    void uploadsRefusedLocally()
    {
        QTemporaryDir dir;
        QVERIFY(ImageFiles::write(dir.filePath(QStringLiteral("notes.png")), "no image"));
        QVERIFY(ImageFiles::write(graphicsPath(QStringLiteral("logo.png")), ImageFiles::png(4, 4)));
        VsrClient::ResourceManager manager(nullptr);
        // Makes logo.png a known key, which the last two uploads depend on.
        downloaded(manager, QStringLiteral("logo.png"));
        int calls = 0;
        const auto callback = [&calls](bool) { ++calls; };
        QCOMPARE(manager.uploadResource(QString(), callback), QString());
        QCOMPARE(manager.uploadResource(dir.filePath(QStringLiteral("missing.png")), callback), QString());
        QCOMPARE(manager.uploadResource(dir.filePath(QStringLiteral("notes.png")), callback), QString());
        // A bare known key in place of a path is handed back as it is.
        QCOMPARE(manager.uploadResource(QStringLiteral("logo.png"), callback), QStringLiteral("logo.png"));
        // A known key is not sent again.
        QVERIFY(ImageFiles::write(dir.filePath(QStringLiteral("logo.png")), ImageFiles::png(4, 4)));
        QCOMPARE(manager.uploadResource(dir.filePath(QStringLiteral("logo.png")), callback), QStringLiteral("logo.png"));
        // The callback stays silent even where a key was returned, so a caller must take the
        // returned key as the whole answer when nothing had to be sent.
        QCOMPARE(calls, 0);
    }
};

// The file transfer client against one transfer object on loopback.
class tst_VcFileTransfer : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    // A communicator separate from the server's, so that the calls really travel over the loopback
    // connection instead of being dispatched within one communicator.
    Ice::CommunicatorPtr _client;
    Ice::ObjectAdapterPtr _adapter;
    // The test reads and sets the servant directly through this pointer; it is valid from init()
    // to cleanup().
    FakeTransfer* _servant = nullptr;
    Korrin::FileTransferPrx _transfer;
    QString _cache;

    // Makes a new client around the shared proxy for each call. The tests never delete it
    // themselves; they pass a local QObject as its parent.
    VsrClient::FileTransferClient* transfer(const QString& remoteName, QObject* parent)
    {
        return new VsrClient::FileTransferClient(new Korrin::FileTransferClient(_transfer, _adapter), remoteName,
                                                 parent);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set here again so that this class does not depend on the cache tests having run before
        // it.
        QStandardPaths::setTestModeEnabled(true);
        _cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }

    // Runs before each test and each data row, so every one gets a fresh servant with default
    // answers and empty counters.
    void init()
    {
        _server = Ice::initialize();
        // Port 0 lets the system pick a free port, so parallel runs do not collide, and the
        // address keeps the server reachable from this machine only.
        Ice::ObjectAdapterPtr adapter = _server->createObjectAdapterWithEndpoints("Files", "tcp -h 127.0.0.1 -p 0");
        _servant = new FakeTransfer;
        // The servant is added before the adapter is activated, so no request can find the
        // identity empty.
        const Ice::ObjectPrx prx = adapter->add(_servant, Ice::stringToIdentity("transfer"));
        adapter->activate();
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        // In milliseconds: a call that gets no answer ends with an exception after ten seconds
        // instead of blocking the test for good.
        data.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        _client = Ice::initialize(data);
        // An adapter without a name needs no configured endpoints and opens no port of its own.
        _adapter = _client->createObjectAdapter("");
        _adapter->activate();
        // The proxy goes through its text form to move from one communicator to the other; the
        // text carries the port the system picked. The unchecked cast asks the server nothing.
        _transfer = Korrin::FileTransferPrx::uncheckedCast(_client->stringToProxy(_server->proxyToString(prx)));
        QDir(_cache).removeRecursively();
    }

    void cleanup()
    {
        // The order matters: destroying the communicators ends the calls still under way, and only
        // then can the servant they use be deleted.
        _client->destroy();
        _server->destroy();
        delete _servant;
        QDir(_cache).removeRecursively();
    }

    // Without a path of the caller's, a download goes into the cache under
    // the remote name reduced to a file name; a name that cannot be one
    // downloads nothing.
    void defaultLocalPath_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("localName");
        QTest::newRow("file name") << "capture-3.pcap" << "capture-3.pcap";
        QTest::newRow("iso path") << "isos:/alpine-3.19.iso" << "alpine-3.19.iso";
        // What remains is ".profile", refused for its leading dot as in the remoteNames() rows.
        QTest::newRow("escaping") << "../../../.profile" << "";
        QTest::newRow("parent") << ".." << "";
    }

    void defaultLocalPath()
    {
        QFETCH(QString, remote);
        QFETCH(QString, localName);
        QObject owner;
        // Registered before the client is made, so it catches the warning whenever it comes. Qt
        // Test fails a test whose expected message never appears, so this also checks that the
        // warning is given.
        if (localName.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no usable local file name")));
        VsrClient::FileTransferClient* client = transfer(remote, &owner);
        QCOMPARE(client->remoteFileName(), remote);
        if (localName.isEmpty()) {
            QCOMPARE(client->localFilePath(), QString());
            QVERIFY(!client->canDownload());
            QVERIFY(!client->localFileExists());
            // Permission to overwrite does not help: with no local path the start itself is
            // refused.
            QVERIFY(!client->startDownload(true));
            QVERIFY(QDir(_cache).isEmpty() || !QFileInfo::exists(_cache));
            return;
        }
        QCOMPARE(client->localFilePath(), VsrClient::FileTransferClient::transferBasePath() + localName);
        QVERIFY(client->canDownload());
        // The folder was removed in init() and no download has been started, so it was made while
        // the client was being set up or asked.
        QVERIFY(QFileInfo(_cache).isDir());
    }

    // A download reports the size, its progress and its end with both
    // names; an existing file is replaced only when allowed.
    void download()
    {
        _servant->content = QByteArray(3000000, 'p');
        QObject owner;
        VsrClient::FileTransferClient* client = transfer(QStringLiteral("report.pcap"), &owner);
        QVERIFY(client->canDownload());
        // An old file with other content, so that both keeping it and replacing it can be seen.
        QVERIFY(ImageFiles::write(client->localFilePath(), "old"));
        QVERIFY(client->localFileExists());

        QSignalSpy finished(client, &VsrClient::FileTransferClient::transferFinished);
        QSignalSpy progress(client, &VsrClient::FileTransferClient::transferProgression);
        QSignalSpy sizes(client, &VsrClient::FileTransferClient::fileSize);
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("File download aborted. File %1 already exists.")
                                            .arg(client->localFilePath())));
        QVERIFY(!client->startDownload(false));
        // Gives a request sent by mistake time to reach the server; checked at once, the counter
        // could be 0 just because the request was still on its way.
        QTest::qWait(100);
        QCOMPARE(_servant->sizeRequests(), 0);
        QCOMPARE(readAll(client->localFilePath()), QByteArray("old"));

        QVERIFY(client->startDownload(true));
        QVERIFY(finished.wait(Wait));
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("report.pcap"));
        QCOMPARE(finished.at(0).at(1).toString(), client->localFilePath());
        QCOMPARE(readAll(client->localFilePath()), _servant->content);
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(sizes.at(0).at(0).toString(), QStringLiteral("report.pcap"));
        QCOMPARE(sizes.at(0).at(1).toLongLong(), 3000000LL);
        QVERIFY(!progress.isEmpty());
        // Only the final value is fixed; how many steps come before it is left open.
        QCOMPARE(progress.last().at(0).toInt(), 100);
        // Nothing but the file itself is left beside it.
        QCOMPARE(QDir(_cache).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("report.pcap") });
    }

    void upload()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("image.iso"));
        const QByteArray content(2500000, 'i');
        QVERIFY(ImageFiles::write(local, content));
        QObject owner;
        VsrClient::FileTransferClient* client = transfer(QStringLiteral("isos:/image.iso"), &owner);
        // Replaces the default path in the cache, which would be image.iso there, with the file to
        // send.
        client->setLocalFilePath(local);
        QSignalSpy finished(client, &VsrClient::FileTransferClient::transferFinished);
        QSignalSpy progress(client, &VsrClient::FileTransferClient::transferProgression);
        QVERIFY(client->startUpload());
        QVERIFY(finished.wait(Wait));
        // The signal carries the full remote name as given, not the reduced one used for local
        // files.
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("isos:/image.iso"));
        QCOMPARE(finished.at(0).at(1).toString(), local);
        QCOMPARE(_servant->written(), content);
        QList<int> percents;
        for (const QList<QVariant>& arguments : qAsConst(progress))
            percents.append(arguments.at(0).toInt());
        // The values fit blocks of 1048576 bytes: after one block 1048576 of 2500000 is 41.9
        // percent, after two 83.9, and the short last block completes 100. Fractions are cut off,
        // not rounded.
        QCOMPARE(percents, (QList<int>{ 41, 83, 100 }));
    }

    void removal_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed") << true;
        QTest::newRow("refused") << false;
    }

    void removal()
    {
        QFETCH(bool, removed);
        _servant->removeResult = removed;
        QObject owner;
        VsrClient::FileTransferClient* client = transfer(QStringLiteral("report.pcap"), &owner);
        QSignalSpy finished(client, &VsrClient::FileTransferClient::transferFinished);
        QSignalSpy failed(client, &VsrClient::FileTransferClient::transferFailed);
        QVERIFY(client->startRemoval());
        // Waits for either outcome by the sum of both signals, so a wrong one ends the wait at
        // once instead of running into the time limit.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, Wait);
        if (removed) {
            QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("report.pcap"));
            // The local path is reported although a removal touches no local file; it is the
            // default path in the cache.
            QCOMPARE(finished.at(0).at(1).toString(), VsrClient::FileTransferClient::transferBasePath()
                                                          + QStringLiteral("report.pcap"));
        } else {
            QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("File report.pcap cannot be removed"));
        }
    }

    void stream_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // Stream data is forwarded block by block, without progress; the end
    // of the stream finishes the transfer.
    void stream()
    {
        QFETCH(bool, accepted);
        _servant->streamResult = accepted;
        QObject owner;
        VsrClient::FileTransferClient* client = transfer(QStringLiteral("live.pcap"), &owner);
        QSignalSpy data(client, &VsrClient::FileTransferClient::availableStreamData);
        QSignalSpy finished(client, &VsrClient::FileTransferClient::transferFinished);
        QSignalSpy progress(client, &VsrClient::FileTransferClient::transferProgression);
        // The servant's answer comes back as the return value, so a refusal is known at once and
        // the test has nothing further to wait for.
        QCOMPARE(client->startStream(), accepted);
        if (!accepted)
            return;
        // Sent directly after startStream() returns: the client must be listening to the servant's
        // signals by then, or the first block would be lost.
        Q_EMIT _servant->availableData(QByteArray("block 1"));
        Q_EMIT _servant->availableData(QByteArray("block 2"));
        Q_EMIT _servant->streamFinished();
        QVERIFY(finished.wait(Wait));
        // Only the end was waited for, so this also checks that the blocks are delivered before
        // it.
        QCOMPARE(data.size(), 2);
        QCOMPARE(data.at(0).at(0).toByteArray(), QByteArray("block 1"));
        QCOMPARE(data.at(1).at(0).toByteArray(), QByteArray("block 2"));
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("live.pcap"));
        QVERIFY(progress.isEmpty());
    }
};

// Written by hand because the usual Qt Test macro runs one test class, and there are two here.
int main(int argc, char** argv)
{
    // QPixmap, used by the cache tests, needs a GUI application object, which has to outlive both
    // test objects.
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        tst_VcFileCache cache;
        // qExec() returns 0 when all tests passed. Combining the results with "or" keeps a failure
        // of the first class visible when the second passes: 2 and 0 give 2.
        status |= QTest::qExec(&cache, argc, argv);
    }
    {
        tst_VcFileTransfer transfers;
        status |= QTest::qExec(&transfers, argc, argv);
    }
    return status;
}

#include "tst_vcfilecache.moc"
