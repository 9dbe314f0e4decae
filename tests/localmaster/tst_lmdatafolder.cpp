// The rules of the platform's data folder: which texts are UUIDs, and which
// folders a recursive removal may take, over a small tree with a folder
// outside the data folder and symbolic links that lead out of it.
#include <localmaster/core/DataFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

using namespace LocalMaster;

namespace
{

// Checks DataFolder::isUuid and DataFolder::removeTree against tables of inputs. Qt Test runs a
// slot ending in _data first, then the slot of the same name once per row, which fetches the
// columns by name. The removal test builds a fresh temporary tree for each row, removes one path
// and compares the files that survive with the row's list, so rows do not depend on one another.
const char* const Uuid = "6f1c2a10-0000-4000-8000-0000000000a1";

// The files of the tree, relative to its root; "cwd" is the current folder
// while a removal runs.
const QStringList TreeFiles{ "data/keep", "data/disks/a/disk0", "data/disks/a/sub/disk1", "outside/keep",
                             "cwd/keep" };

bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class tst_LmDataFolder : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> _root;

    // An empty text stays empty, so that the "no path" row hands removeTree an empty path;
    // filePath would turn it into the root of the tree.
    QString at(const QString& relative) const { return relative.isEmpty() ? QString() : _root->filePath(relative); }

    // Every file of the tree that still exists, relative to its root.
    QStringList files() const
    {
        // The result keeps the order of TreeFiles, and comparing lists minds the order, so a row's
        // expected list must follow it too.
        QStringList found;
        for (const QString& file : TreeFiles) {
            if (QFileInfo::exists(_root->filePath(file))) {
                found << file;
            }
        }
        return found;
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("localmaster.*=false")); }

    void uuids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isUuid");
        const QString uuid = QLatin1String(Uuid);
        QTest::newRow("lower case") << uuid << true;
        QTest::newRow("upper case") << uuid.toUpper() << true;
        QTest::newRow("parent folder after") << uuid + "/../x" << false;
        QTest::newRow("300 letters after") << uuid + QString(300, 'a') << false;
        QTest::newRow("space after") << uuid + " " << false;
        QTest::newRow("space before") << " " + uuid << false;
        QTest::newRow("braces") << "{" + uuid + "}" << false;
        QTest::newRow("no hyphens") << QString(uuid).remove('-') << false;
        // Groups of 7, 5, 4, 4 and 12 digits with four hyphens still make 36 characters, so
        // checking only the length and the characters would accept this.
        QTest::newRow("hyphen moved") << "6f1c2a1-00000-4000-8000-0000000000a1" << false;
        QTest::newRow("not hexadecimal") << "6f1c2a10-0000-4000-8000-0000000000g1" << false;
        // U+0666 counts as a digit for QChar::isDigit but is not one of 0 to 9.
        QTest::newRow("other digits") << QString(uuid).replace(0, 1, QChar(0x0666)) << false;
        QTest::newRow("one short") << uuid.left(35) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dots") << ".." << false;
    }

    void uuids()
    {
        QFETCH(QString, text);
        QFETCH(bool, isUuid);
        QCOMPARE(DataFolder::isUuid(text), isUuid);
    }

    // Only a folder strictly inside the data folder goes, with what it
    // holds; whatever is refused is left whole, the current folder too.
    void removals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("left");
        const QStringList all = TreeFiles;
        const QStringList withoutA{ "data/keep", "outside/keep", "cwd/keep" };
        QTest::newRow("folder inside") << "data/disks/a" << true << withoutA;
        QTest::newRow("inside, spelt with ..") << "data/disks/a/sub/.." << true << withoutA;
        QTest::newRow("missing inside") << "data/disks/none" << true << all;
        // QDir reads an empty path as the current folder, which is cwd during the removal; the
        // loss of cwd/keep would show that.
        QTest::newRow("no path") << "" << false << all;
        QTest::newRow("the data folder") << "data" << false << all;
        QTest::newRow("the data folder, spelt with ..") << "data/disks/.." << false << all;
        QTest::newRow("outside") << "outside" << false << all;
        QTest::newRow("outside, through ..") << "data/../outside" << false << all;
        QTest::newRow("link leading out") << "data/disks/out" << false << all;
        // The target lies inside and goes when named directly, as the first row shows, yet through
        // a link it is refused and keeps its files.
        QTest::newRow("link to a folder inside") << "data/disks/b" << false << all;
        QTest::newRow("link to the data folder") << "data/disks/self" << false << all;
        QTest::newRow("a file inside") << "data/keep" << false << all;
    }

    void removals()
    {
        QFETCH(QString, path);
        QFETCH(bool, removed);
        QFETCH(QStringList, left);
        _root.reset(new QTemporaryDir);
        QVERIFY(_root->isValid());
        for (const QString& file : TreeFiles) {
            QVERIFY(touch(_root->filePath(file)));
        }
        QVERIFY(QFile::link(_root->filePath("outside"), _root->filePath("data/disks/out")));
        QVERIFY(QFile::link(_root->filePath("data/disks/a"), _root->filePath("data/disks/b")));
        QVERIFY(QFile::link(_root->filePath("data"), _root->filePath("data/disks/self")));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(_root->filePath("cwd")));

        const bool result = DataFolder::removeTree(_root->filePath("data"), at(path));
        // Goes back before the comparisons, because a failed QCOMPARE returns at once and would
        // leave the process in a folder that the next reset deletes.
        QDir::setCurrent(previous);
        QCOMPARE(result, removed);
        QCOMPARE(files(), left);
        // files() sees only files, so the parent of the removed folder is checked on its own.
        QVERIFY(QFileInfo(_root->filePath("data/disks")).isDir());
    }
};

QTEST_GUILESS_MAIN(tst_LmDataFolder)
#include "tst_lmdatafolder.moc"
