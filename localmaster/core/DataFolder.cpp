/*
 * Checks ids by their exact shape, and deletes a folder tree only after comparing canonical paths,
 * so that links and ".." are resolved before the decision is made.
 */
#include <localmaster/core/DataFolder.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDataFolder, "localmaster.datafolder")

namespace LocalMaster
{

namespace
{
const int UuidLength = 36;

bool isHexDigit(QChar c)
{
    // Compares code units with the ASCII ranges because QChar's own digit test also accepts the
    // digits of other scripts.
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}
} // namespace

bool DataFolder::isUuid(const QString& text)
{
    if (text.size() != UuidLength) {
        return false;
    }
    for (int i = 0; i < UuidLength; ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text.at(i) != QLatin1Char('-') : !isHexDigit(text.at(i))) {
            return false;
        }
    }
    return true;
}

bool DataFolder::removeTree(const QString& dataDirectory, const QString& path)
{
    if (dataDirectory.isEmpty() || path.isEmpty()) {
        qCWarning(lcDataFolder).noquote() << QStringLiteral("Removal of an unnamed folder refused");
        return false;
    }
    const QFileInfo target(path);
    // exists() follows links and is false for a dangling one. Asking isSymLink() as well sends
    // such a link on to the refusal below instead of reporting it as already gone.
    if (!target.exists() && !target.isSymLink()) {
        return true;
    }
    const QString root = QFileInfo(dataDirectory).canonicalFilePath();
    const QString resolved = target.canonicalFilePath();
    // The added slash keeps out siblings and the root itself: with root /data, neither /data2/x
    // nor /data starts with "/data/".
    if (target.isSymLink() || !target.isDir() || root.isEmpty() || resolved.isEmpty()
        || !resolved.startsWith(root + QLatin1Char('/'))) {
        qCWarning(lcDataFolder).noquote()
            << QStringLiteral("Removal of %1 refused: not a folder inside %2").arg(path, dataDirectory);
        return false;
    }
    return QDir(resolved).removeRecursively();
}

} // namespace LocalMaster
