/*
 * Writes one dump file as a chain of timed steps: begin() creates the empty file and schedules the
 * first _step(), and each step appends a block, reports through changed and schedules the next
 * until the dump is complete. _writing keeps the chain going; completion and cancel() both clear
 * it, and a step that finds it clear does nothing more. The platform mutex guards the progress
 * fields and the file writes, while the callbacks run without it. Client calls check the caller's
 * right first; removal and download also need a completed dump.
 */
#include <localmaster/entity/MemoryDumpI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/MediaStore.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace LocalMaster
{

namespace
{

// One step of the dump: the guest's memory as this machine has it, which
// is a pattern of its own rather than anything of a real guest.
QByteArray memoryBlock(Ice::Int dumpId, int step, int size)
{
    QByteArray block(size, '\0');
    // Unsigned arithmetic wraps at 32 bits, so the bytes depend on dump id, step and size alone:
    // dump 1, step 1 starts from 2654435761 + 40503 + 1 = 2654476265. The top byte is used because
    // the low bits of such a generator repeat after short periods.
    quint32 state = quint32(dumpId) * 2654435761u + quint32(step) * 40503u + 1u;
    for (int i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        block[i] = char(state >> 24);
    }
    return block;
}

} // namespace

MemoryDumpI::MemoryDumpI(Platform& platform, Ice::Int dumpId, Ice::Long entityId, const QString& dumpName,
                         const QString& filePath) :
    _platform(platform),
    _id(dumpId),
    _entityId(entityId),
    _filePath(filePath)
{
    _info.fileName = QFileInfo(filePath).fileName();
    _info.dumpName = dumpName;
    _info.date = QDateTime::currentMSecsSinceEpoch();
    _info.size = -1;
    _info.completed = false;
}

MemoryDumpI::~MemoryDumpI() = default;

bool MemoryDumpI::isValidName(const QString& dumpName)
{
    // Two dots in a row are refused anywhere, so a..b fails while a.b passes.
    if (dumpName.isEmpty() || dumpName.size() > MaxNameLength || dumpName.contains(QLatin1String(".."))) {
        return false;
    }
    for (const QChar c : dumpName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

bool MemoryDumpI::begin()
{
    {
        QMutexLocker locker(&_platform.mutex());
        QFile file(_filePath);
        // The flags are tested before open(), since opening truncates the file and would wipe a
        // dump that is being written or is complete.
        if (_writing || _info.completed || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        _writing = true;
        _stepsDone = 0;
    }
    // The dump may be deleted before the delay is over; the QPointer is then null and the step is
    // skipped.
    QPointer<MemoryDumpI> self(this);
    _platform.later(StepMs, [self] {
        if (self) {
            self->_step();
        }
    });
    return true;
}

void MemoryDumpI::_step()
{
    bool done = false;
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_writing) {
            return;
        }
        QByteArray bytes = memoryBlock(_id, _stepsDone, StepBytes);
        if (_stepsDone == 0) {
            const QByteArray header = QByteArrayLiteral("LOCALMASTER MEMORY DUMP\nentity ")
                                      + QByteArray::number(qlonglong(_entityId)) + '\n';
            // The header overwrites the start of the block instead of adding to it, so the block
            // keeps its 65536 bytes and four steps make 262144.
            bytes.replace(0, header.size(), header);
        }
        QFile file(_filePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size()) {
            ++_stepsDone;
        }
        _info.size = QFileInfo(_filePath).size();
        if (_stepsDone >= Steps) {
            _writing = false;
            _info.completed = true;
            done = true;
        }
    }
    if (changed) {
        changed(_id);
    }
    if (done) {
        return;
    }
    QPointer<MemoryDumpI> self(this);
    _platform.later(StepMs, [self] {
        if (self) {
            self->_step();
        }
    });
}

void MemoryDumpI::cancel()
{
    QMutexLocker locker(&_platform.mutex());
    // Steps write under the same mutex, so once this returns no step is in the middle of a write
    // and later ones return at once.
    _writing = false;
}

bool MemoryDumpI::_allowed(const Ice::Current& current, const char* rightName) const
{
    return _platform.entityAllows(current, _entityId, QLatin1String(rightName));
}

void MemoryDumpI::remove(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.use")) {
        throw Vsr::VsrError(QObject::tr("You are not allowed to remove this memory dump"));
    }
    if (!info().completed) {
        throw Vsr::VsrError(QObject::tr("The memory dump is still being written"));
    }
    if (removeRequested) {
        // MediaStore tests for completion again under the lock, so two removals at once delete the
        // dump only once.
        removeRequested(_id);
    }
}

Korrin::FileTransferPrx MemoryDumpI::download(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.use")) {
        throw Vsr::VsrError(QObject::tr("You are not allowed to download this memory dump"));
    }
    if (!info().completed) {
        throw Vsr::VsrError(QObject::tr("The memory dump is still being written"));
    }
    if (!QFile::exists(_filePath)) {
        return Korrin::FileTransferPrx();
    }
    return MediaStore::serveFile(_platform, _filePath, false);
}

Vsr::MemoryDumpInfo MemoryDumpI::getDumpInfo(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.read")) {
        // A caller without the right gets a default record here, not an exception as in remove()
        // and download().
        return Vsr::MemoryDumpInfo();
    }
    return info();
}

Ice::Int MemoryDumpI::id() const
{
    return _id;
}

Ice::Long MemoryDumpI::entityId() const
{
    return _entityId;
}

QString MemoryDumpI::filePath() const
{
    return _filePath;
}

Vsr::MemoryDumpInfo MemoryDumpI::info() const
{
    QMutexLocker locker(&_platform.mutex());
    return _info;
}

} // namespace LocalMaster
