/*
 * Keeps ISO images as plain files of one folder and turns a path into a file name there through
 * isoNameOf, so a path that fails its check reaches no file. An upload first fills a partial file;
 * _complete moves it to its final name, either when the client asks for the file name or when the
 * transfer ends with success. _ended then drops the upload's entry and destroys the transfer
 * object. The map of uploads is shared by these calls and guarded by the platform's mutex while
 * they run.
 */
#include <localmaster/services/IsoManagerI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/IsoUploadI.h>

#include <IceUtil/UUID.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcIsos, "localmaster.isos")

namespace LocalMaster
{

namespace
{

const char* const ManageRight = "isomanager.manageIso";
const char* const Suffix = ".iso";
const int MaxNameBytes = 255;
const int SectorSize = 2048;

// ISO 9660 stores such a number twice, least significant byte first and then most significant byte
// first. The value 21 gives the hex bytes 15 00 00 00 00 00 00 15, so eight bytes from offset on
// must exist.
void putBothEndian32(QByteArray& data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i) {
        data[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        data[offset + 7 - i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// The same in four bytes: 2048, hex 0800, gives 00 08 08 00.
void putBothEndian16(QByteArray& data, int offset, quint16 value)
{
    data[offset] = static_cast<char>(value & 0xff);
    data[offset + 1] = static_cast<char>(value >> 8);
    data[offset + 2] = static_cast<char>(value >> 8);
    data[offset + 3] = static_cast<char>(value & 0xff);
}

// Text longer than the field is cut, shorter text is filled up with spaces, and an empty array
// blanks the whole field.
void putText(QByteArray& data, int offset, int length, const QByteArray& text)
{
    for (int i = 0; i < length; ++i) {
        data[offset + i] = i < text.size() ? text.at(i) : ' ';
    }
}

// A directory record of the root directory (sector rootSector), as "."
// (id 0) or ".." (id 1).
void putRootRecord(QByteArray& data, int offset, quint32 rootSector, char id)
{
    // The record's length: 33 fixed bytes and an identifier of one byte.
    data[offset] = 34;
    putBothEndian32(data, offset + 2, rootSector);
    putBothEndian32(data, offset + 10, SectorSize);
    data[offset + 25] = 2; // directory
    putBothEndian16(data, offset + 28, 1);
    data[offset + 32] = 1;
    data[offset + 33] = id;
}

} // namespace

const char* const IsoManagerI::Storage = "isos";

IsoManagerI::IsoManagerI(Platform& platform) : _platform(platform), _directory(platform.dataDirectory(Storage))
{
}

IsoManagerI::~IsoManagerI()
{
    // The adapters have stopped dispatching by now: what is left of an
    // unfinished upload goes.
    for (auto it = _uploads.constBegin(); it != _uploads.constEnd(); ++it) {
        QFile::remove(it.key()->partialFile());
    }
}

void IsoManagerI::seed(const QJsonObject& seed)
{
    for (const QJsonValue& value : seed.value(QStringLiteral("isos")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (!isValidIsoName(name)) {
            qCWarning(lcIsos).noquote() << QStringLiteral("ISO seed with the invalid name \"%1\" skipped").arg(name);
            continue;
        }
        // An image already there is kept, so seeding again does not overwrite an upload stored
        // under a seeded name.
        if (QFileInfo::exists(_pathOf(name))) {
            continue;
        }
        if (!writeEmptyVolume(_pathOf(name), object.value(QStringLiteral("volumeId")).toString())) {
            qCWarning(lcIsos).noquote() << QStringLiteral("ISO image %1 could not be created").arg(name);
        }
    }
}

Korrin::StringList IsoManagerI::getIsoStorages(const Ice::Current&)
{
    return { QLatin1String(Storage) };
}

Korrin::StringList IsoManagerI::getIsos(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    Korrin::StringList paths;
    // Without QDir::Hidden the listing leaves out names with a leading dot, and the partial files
    // have one; unfinished uploads therefore do not show.
    for (const QFileInfo& info : QDir(_directory).entryInfoList(QDir::Files, QDir::Name)) {
        if (isValidIsoName(info.fileName())) {
            paths.append(QStringLiteral("%1:/%2").arg(QLatin1String(Storage), info.fileName()));
        }
    }
    return paths;
}

Korrin::FileTransferPrx IsoManagerI::requestIsoUploadProxy(const QString& path, const Ice::Current& current)
{
    if (!_platform.hasUserRight(current, QLatin1String(ManageRight))) {
        throw Vsr::ISOUploadError(tr("You are not allowed to manage ISO images"));
    }
    const QString name = isoNameOf(path);
    if (name.isEmpty()) {
        throw Vsr::ISOUploadError(
            tr("\"%1\" is not a valid ISO image path: expected %2:/ and a file name ending in .iso")
                .arg(path, QLatin1String(Storage)));
    }
    // The client's bytes go to a hidden file of our own naming until the
    // upload is complete.
    const QString partial =
        QDir(_directory).filePath(QStringLiteral(".upload-%1").arg(QString::fromStdString(IceUtil::generateUUID())));
    IsoUploadI* upload = nullptr;
    try {
        upload = new IsoUploadI(partial, _platform.adapter(), UploadTimeoutMs,
                                [this](IsoUploadI* ended) { return _complete(ended); });
    } catch (const Ice::Exception& e) {
        qCWarning(lcIsos) << "upload object not created:" << e.what();
        throw Vsr::ISOUploadError(tr("The server cannot take an upload now"));
    }
    {
        // The entry goes in before the proxy reaches the client, because _complete answers an
        // empty name for an upload it does not find. Two uploads may aim at the same name: their
        // partial files differ, and the one completed last replaces the other.
        QMutexLocker locker(&_platform.mutex());
        Upload entry;
        entry.name = name;
        _uploads.insert(upload, entry);
    }
    QObject::connect(upload, &Korrin::FileTransferI::transferIsFinished, this,
                     [this, upload](bool success) { _ended(upload, success); });
    qCInfo(lcIsos).noquote() << QStringLiteral("upload of ISO image %1 started").arg(name);
    return upload->proxy();
}

bool IsoManagerI::removeIso(const QString& path, const Ice::Current& current)
{
    if (!_platform.hasUserRight(current, QLatin1String(ManageRight))) {
        return false;
    }
    const QString name = isoNameOf(path);
    {
        QMutexLocker locker(&_platform.mutex());
        // The empty name is ruled out first, so the folder itself is not tried; isFile also turns
        // away a directory whose name ends in ".iso".
        if (name.isEmpty() || !QFileInfo(_pathOf(name)).isFile() || !QFile::remove(_pathOf(name))) {
            return false;
        }
    }
    qCInfo(lcIsos).noquote() << QStringLiteral("ISO image %1 removed").arg(name);
    // Emitted once the lock is released, so directly connected slots do not run while this call
    // holds the mutex.
    emit isoRemoved(path);
    return true;
}

bool IsoManagerI::hasIso(const QString& path)
{
    const QString name = isoNameOf(path);
    return !name.isEmpty() && QFileInfo(_pathOf(name)).isFile();
}

bool IsoManagerI::isValidIsoName(const QString& name)
{
    // The leading dot also rules out "." and "..". The length counts UTF-8 bytes, not characters:
    // "ä.iso" has five characters but six bytes. The suffix may be in either case, so "Disc.ISO"
    // passes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || !name.endsWith(QLatin1String(Suffix), Qt::CaseInsensitive)
        || name.toUtf8().size() > MaxNameBytes) {
        return false;
    }
    for (const QChar c : name) {
        // Format characters include those that turn the writing direction, with which a name could
        // look different from what it is.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph) {
            return false;
        }
    }
    return true;
}

QString IsoManagerI::isoNameOf(const QString& path)
{
    // "isos:/a.iso" gives "a.iso"; "isos:/sub/a.iso" gives an empty string, because the rest holds
    // a slash.
    const QString prefix = QStringLiteral("%1:/").arg(QLatin1String(Storage));
    if (!path.startsWith(prefix)) {
        return QString();
    }
    const QString name = path.mid(prefix.size());
    return isValidIsoName(name) ? name : QString();
}

bool IsoManagerI::writeEmptyVolume(const QString& filePath, const QString& volumeId)
{
    // System area, primary volume descriptor, terminator, the two path
    // tables and the root directory.
    const quint32 pvd = 16, terminator = 17, pathTableL = 18, pathTableM = 19, root = 20, sectors = 21;
    // 21 sectors of 2048 bytes make 43008 bytes. They start as zeros, so the fields not set below,
    // and the system area in sectors 0 to 15, stay zero.
    QByteArray data(static_cast<int>(sectors) * SectorSize, '\0');

    const int p = pvd * SectorSize;
    data[p] = 1;
    putText(data, p + 1, 5, "CD001");
    data[p + 6] = 1;
    putText(data, p + 8, 32, "LINUX");
    // Characters outside Latin-1 are replaced in the conversion, and the label is cut to the 32
    // bytes of its field.
    putText(data, p + 40, 32, volumeId.toUpper().toLatin1().left(32));
    putBothEndian32(data, p + 80, sectors);
    putBothEndian16(data, p + 120, 1);
    putBothEndian16(data, p + 124, 1);
    // Blocks are as large as sectors, so the sector numbers above serve directly as block numbers.
    putBothEndian16(data, p + 128, SectorSize);
    // The path table's size in bytes: eight fixed bytes, the root's one-byte identifier and one
    // byte of padding.
    putBothEndian32(data, p + 132, 10);
    for (int i = 0; i < 4; ++i) {
        // Unlike the numbers above, these are stored in one byte order apiece: the L table's place
        // least significant byte first, the M table's most significant byte first.
        data[p + 140 + i] = static_cast<char>((pathTableL >> (8 * i)) & 0xff);
        data[p + 148 + 3 - i] = static_cast<char>((pathTableM >> (8 * i)) & 0xff);
    }
    putRootRecord(data, p + 156, root, 0);
    putText(data, p + 190, 128, QByteArray());
    putText(data, p + 318, 128, QByteArray());
    putText(data, p + 446, 128, QByteArray());
    putText(data, p + 574, 128, "CAPRONA LOCAL MASTER");
    putText(data, p + 702, 37 * 3, QByteArray());
    // Creation, modification, expiration and effective dates: not given.
    for (int date = 0; date < 4; ++date) {
        // The 17th byte of a date, its time zone offset, stays zero; hence the step of 17 for 16
        // digits.
        putText(data, p + 813 + 17 * date, 16, "0000000000000000");
    }
    data[p + 881] = 1;

    const int t = terminator * SectorSize;
    // Type 255 ends the set of volume descriptors; a reader looks no further for another one.
    data[t] = char(255);
    putText(data, t + 1, 5, "CD001");
    data[t + 6] = 1;

    // One path table entry each: the root, its own parent.
    const int l = pathTableL * SectorSize, m = pathTableM * SectorSize;
    data[l] = 1;
    data[m] = 1;
    for (int i = 0; i < 4; ++i) {
        data[l + 2 + i] = static_cast<char>((root >> (8 * i)) & 0xff);
        data[m + 2 + 3 - i] = static_cast<char>((root >> (8 * i)) & 0xff);
    }
    // The parent's number is 1, the root's own place in the table. It takes two bytes, so the 1
    // goes in the first for the L table and in the second for the M table.
    data[l + 6] = 1;
    data[m + 7] = 1;

    putRootRecord(data, root * SectorSize, root, 0);
    putRootRecord(data, root * SectorSize + 34, root, 1);

    // QSaveFile puts the data under filePath at commit, so a failed write leaves no half-written
    // image there.
    QSaveFile file(filePath);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

QString IsoManagerI::_pathOf(const QString& name) const
{
    return QDir(_directory).filePath(name);
}

// Can run twice for one upload, from getFileName and again from _ended. The complete flag makes
// the second call answer the name without moving the file or emitting the signals again. An empty
// answer means that nothing was stored.
QString IsoManagerI::_complete(IsoUploadI* upload)
{
    QString name;
    bool replaced = false;
    {
        QMutexLocker locker(&_platform.mutex());
        auto it = _uploads.find(upload);
        if (it == _uploads.end()) {
            return QString();
        }
        name = it->name;
        if (it->complete) {
            return name;
        }
        const QString target = _pathOf(name);
        // The size is also 0 when the partial file does not exist, so that case ends here before
        // an existing image is touched.
        if (QFileInfo(upload->partialFile()).size() <= 0) {
            qCWarning(lcIsos).noquote() << QStringLiteral("upload of ISO image %1 ended without data").arg(name);
            return QString();
        }
        replaced = QFileInfo::exists(target);
        // QFile::rename does not overwrite, so an existing image has to be removed first.
        if ((replaced && !QFile::remove(target)) || !QFile::rename(upload->partialFile(), target)) {
            qCWarning(lcIsos).noquote() << QStringLiteral("uploaded ISO image %1 could not be stored").arg(name);
            return QString();
        }
        it->complete = true;
    }
    qCInfo(lcIsos).noquote() << QStringLiteral("ISO image %1 uploaded").arg(name);
    const QString path = QStringLiteral("%1:/%2").arg(QLatin1String(Storage), name);
    // A replaced image is announced as removed and then as added, in this order, so that a
    // listener ends with the image present.
    if (replaced) {
        emit isoRemoved(path);
    }
    emit isoAdded(path);
    return name;
}

void IsoManagerI::_ended(IsoUploadI* upload, bool success)
{
    {
        QMutexLocker locker(&_platform.mutex());
        // A second end signal for the same upload finds no entry and stops here, before the object
        // is used again.
        if (!_uploads.contains(upload)) {
            return;
        }
    }
    if (success) {
        // Called without the lock, which _complete takes itself. It does the work here when the
        // client did not ask for the file name.
        _complete(upload);
    }
    {
        QMutexLocker locker(&_platform.mutex());
        // The entry goes before the object is destroyed, so the map keeps no pointer to a
        // destroyed upload.
        _uploads.remove(upload);
        // Nothing is left of an upload that did not complete.
        QFile::remove(upload->partialFile());
    }
    upload->destroy();
}

} // namespace LocalMaster
