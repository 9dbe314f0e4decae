/*
 * Keeps captures and memory dumps in two maps by id, guarded by the platform mutex, and takes them
 * from creation to removal. Starting one creates the servant, sets its callbacks, enters it in its
 * map, puts it on the adapter and only then calls begin(). The servants report back by id, and the
 * store looks that id up again before it tells the entity, so a report about a removed id is
 * dropped. Removal takes the servant out of its map first, then stops it, deletes its file and
 * retires it from the adapter.
 */
#include <localmaster/entity/MediaStore.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/CaptureI.h>
#include <localmaster/entity/MemoryDumpI.h>

#include <korrin/server/FileTransferI.h>

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QObject>

#include <limits>

namespace LocalMaster
{

namespace
{

// A download left idle this long ends and frees its transfer object.
const int TransferTimeoutMs = 5 * 60 * 1000;

// The same name serves to add the servant, to build its proxy and to retire it, so it must depend
// on the id alone.
std::string captureObjectName(Ice::Int captureId)
{
    return "capture-" + std::to_string(captureId);
}

std::string dumpObjectName(Ice::Int dumpId)
{
    return "memorydump-" + std::to_string(dumpId);
}

Ice::Identity identityOf(const std::string& name)
{
    Ice::Identity identity;
    identity.name = name;
    return identity;
}

// Takes a servant off the adapter; it is deleted once no request is in
// dispatch on it any more.
void retire(Platform& platform, QIceObject* servant, const std::string& name)
{
    emit servant->requestDeletion(platform.adapter(), identityOf(name));
}

} // namespace

MediaStore::MediaStore(Platform& platform) :
    _platform(platform)
{
}

MediaStore::~MediaStore()
{
    // Swapping empties the maps under the lock, and the servants are then stopped without it. A
    // report that comes in after the swap finds no entry and reaches no callback. The files stay
    // on disk, unlike in removeAll().
    QMap<Ice::Int, CaptureI*> captures;
    QMap<Ice::Int, MemoryDumpI*> dumps;
    {
        QMutexLocker locker(&_platform.mutex());
        captures.swap(_captures);
        dumps.swap(_dumps);
    }
    for (CaptureI* capture : captures) {
        capture->finish();
        retire(_platform, capture, captureObjectName(capture->id()));
    }
    for (MemoryDumpI* dump : dumps) {
        dump->cancel();
        retire(_platform, dump, dumpObjectName(dump->id()));
    }
}

Korrin::FileTransferPrx MediaStore::serveFile(Platform& platform, const QString& path, bool stream)
{
    Korrin::FileTransferI* transfer = new Korrin::FileTransferI(
        path, platform.adapter(),
        stream ? Korrin::FileTransferI::Capabilities(Korrin::FileTransferI::CanStream)
               : Korrin::FileTransferI::Capabilities(),
        TransferTimeoutMs);
    // The transfer destroys itself on its own signal, so no caller has to keep or free it.
    QObject::connect(transfer, &Korrin::FileTransferI::transferIsFinished, transfer, &Korrin::FileTransferI::destroy);
    return transfer->proxy();
}

Ice::Int MediaStore::startCapture(Ice::Long entityId, const Vsr::CaptureJobOptions& options)
{
    if (options.interfaces.size() != 1) {
        throw Vsr::VsrError(QObject::tr("Choose one interface to capture on"));
    }
    const Ice::Int interfaceId = options.interfaces.first();
    if (interfaceId != -1) {
        EntityHost* entities = _platform.entities();
        // An id of -1 skips this check. Other negative ids, such as -2, are refused even without
        // an entity host; ids from 0 up are tested against the entity's plugs only when there is a
        // host.
        if (interfaceId < 0 || (entities && !entities->plugs(entityId).contains(interfaceId))) {
            throw Vsr::VsrError(QObject::tr("The entity has no interface %1").arg(interfaceId));
        }
    }
    if (options.packetLimit < 0 || options.timeLimit < 0 || options.timeLimit > std::numeric_limits<int>::max()) {
        throw Vsr::VsrError(QObject::tr("The packet and time limits must be between 0 and %1")
                                .arg(std::numeric_limits<int>::max()));
    }

    const Ice::Int captureId = _platform.nextSmallId();
    const QString path = QDir(_platform.dataDirectory(QStringLiteral("captures")))
                             .filePath(QStringLiteral("capture-%1-%2.pcap").arg(entityId).arg(captureId));
    CaptureI* capture = new CaptureI(_platform, captureId, entityId, options, interfaceId, path);
    // The callbacks hold this, so the store has to outlive them. A client's removal passes true
    // and thus leaves a running capture alone.
    capture->ended = [this](Ice::Int id) { _captureEnded(id); };
    capture->removeRequested = [this](Ice::Int id) { _removeCapture(id, true); };
    {
        // The entry must be there before begin(), since _captureEnded() ignores an id that is not
        // in the map.
        QMutexLocker locker(&_platform.mutex());
        _captures.insert(captureId, capture);
    }
    _platform.add(capture, captureObjectName(captureId));
    if (!capture->begin()) {
        {
            // With the entry gone first, a late report of this id is ignored, so interfaceReleased
            // is not called for an interface that was not announced as used.
            QMutexLocker locker(&_platform.mutex());
            _captures.remove(captureId);
        }
        retire(_platform, capture, captureObjectName(captureId));
        QFile::remove(path);
        throw Vsr::VsrError(QObject::tr("The capture file could not be written"));
    }
    if (interfaceUsed) {
        interfaceUsed(entityId, captureId);
    }
    return captureId;
}

Vsr::CapturePrx MediaStore::capture(Ice::Int captureId)
{
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_captures.contains(captureId)) {
            return Vsr::CapturePrx();
        }
    }
    // createProxy builds a reference from the identity and uncheckedCast asks the object nothing,
    // so no remote call is made.
    return Vsr::CapturePrx::uncheckedCast(_platform.adapter()->createProxy(identityOf(captureObjectName(captureId))));
}

Korrin::IntList MediaStore::captures(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    Korrin::IntList ids;
    for (CaptureI* capture : qAsConst(_captures)) {
        if (capture->entityId() == entityId) {
            ids << capture->id();
        }
    }
    return ids;
}

void MediaStore::stopCaptures(Ice::Long entityId)
{
    QList<CaptureI*> running;
    {
        QMutexLocker locker(&_platform.mutex());
        // Finished captures are gathered too, as the entity is the only test. finish() waits until
        // the lock is released, so that a callback it sets off does not run under it.
        for (CaptureI* capture : qAsConst(_captures)) {
            if (capture->entityId() == entityId) {
                running << capture;
            }
        }
    }
    for (CaptureI* capture : running) {
        capture->finish();
    }
}

void MediaStore::_captureEnded(Ice::Int captureId)
{
    Ice::Long entityId = 0;
    {
        QMutexLocker locker(&_platform.mutex());
        CaptureI* capture = _captures.value(captureId);
        if (!capture) {
            return;
        }
        entityId = capture->entityId();
    }
    if (interfaceReleased) {
        interfaceReleased(entityId, captureId);
    }
}

void MediaStore::_removeCapture(Ice::Int captureId, bool onlyFinished)
{
    CaptureI* capture = nullptr;
    {
        QMutexLocker locker(&_platform.mutex());
        capture = _captures.value(captureId);
        // The test and the removal from the map share one lock, so of two calls for the same id
        // only one gets past this point.
        if (!capture || (onlyFinished && capture->running())) {
            return;
        }
        _captures.remove(captureId);
    }
    capture->finish();
    QFile::remove(capture->filePath());
    retire(_platform, capture, captureObjectName(captureId));
    if (captureJobDeleted) {
        captureJobDeleted(capture->entityId(), captureId);
    }
}

Ice::Int MediaStore::startMemoryDump(Ice::Long entityId, const QString& dumpName)
{
    if (!MemoryDumpI::isValidName(dumpName)) {
        return 0;
    }
    EntityHost* entities = _platform.entities();
    if (entities && entities->status(entityId) != Vsr::STARTED) {
        return 0;
    }
    const Ice::Int dumpId = _platform.nextSmallId();
    const QString path = QDir(_platform.dataDirectory(QStringLiteral("dumps")))
                             .filePath(QStringLiteral("memorydump-%1-%2.dump").arg(entityId).arg(dumpId));
    MemoryDumpI* dump = new MemoryDumpI(_platform, dumpId, entityId, dumpName, path);
    dump->changed = [this](Ice::Int id) { _dumpChanged(id); };
    dump->removeRequested = [this](Ice::Int id) { _removeDump(id, true); };
    {
        QMutexLocker locker(&_platform.mutex());
        // As with a capture, the entry comes before begin(): the steps report through
        // _dumpChanged(), which drops unknown ids.
        _dumps.insert(dumpId, dump);
    }
    _platform.add(dump, dumpObjectName(dumpId));
    if (!dump->begin()) {
        {
            QMutexLocker locker(&_platform.mutex());
            _dumps.remove(dumpId);
        }
        retire(_platform, dump, dumpObjectName(dumpId));
        QFile::remove(path);
        return 0;
    }
    if (memoryDumpAdded) {
        memoryDumpAdded(entityId, dumpId);
    }
    // The dump writes itself by its own timer, with or without a job, so a platform without a job
    // runner still gets its dump.
    JobRunner* jobs = _platform.jobs();
    if (!jobs) {
        return dumpId;
    }
    // The job follows the dump; cancelling it drops the dump unless it is
    // complete by then.
    const QString title = QObject::tr("Memory dump %1").arg(dumpName);
    // The job gets as many steps as the dump writes blocks, which is 4. Its callback looks the
    // dump up by id because the dump may have been removed before the job ends.
    return jobs->startJob(title, MemoryDumpI::Steps, [this, dumpId](bool finished) {
        if (finished) {
            return;
        }
        {
            QMutexLocker locker(&_platform.mutex());
            MemoryDumpI* dump = _dumps.value(dumpId);
            // info() takes the platform mutex again while it is held here, so that mutex has to
            // allow nested locking by one thread.
            if (!dump || dump->info().completed) {
                return;
            }
        }
        _removeDump(dumpId, false);
    });
}

Vsr::MemoryDumpPrx MediaStore::memoryDump(Ice::Int dumpId)
{
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_dumps.contains(dumpId)) {
            return Vsr::MemoryDumpPrx();
        }
    }
    return Vsr::MemoryDumpPrx::uncheckedCast(
        _platform.adapter()->createProxy(identityOf(dumpObjectName(dumpId))));
}

Korrin::IntList MediaStore::memoryDumps(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    Korrin::IntList ids;
    for (MemoryDumpI* dump : qAsConst(_dumps)) {
        if (dump->entityId() == entityId) {
            ids << dump->id();
        }
    }
    return ids;
}

void MediaStore::_dumpChanged(Ice::Int dumpId)
{
    Ice::Long entityId = 0;
    {
        QMutexLocker locker(&_platform.mutex());
        MemoryDumpI* dump = _dumps.value(dumpId);
        if (!dump) {
            return;
        }
        entityId = dump->entityId();
    }
    if (memoryDumpChanged) {
        memoryDumpChanged(entityId, dumpId);
    }
}

void MediaStore::_removeDump(Ice::Int dumpId, bool onlyCompleted)
{
    MemoryDumpI* dump = nullptr;
    {
        QMutexLocker locker(&_platform.mutex());
        dump = _dumps.value(dumpId);
        if (!dump || (onlyCompleted && !dump->info().completed)) {
            return;
        }
        _dumps.remove(dumpId);
    }
    // cancel() has to come before the file is deleted: a later step opens the file for appending
    // and would create it again.
    dump->cancel();
    QFile::remove(dump->filePath());
    retire(_platform, dump, dumpObjectName(dumpId));
    if (memoryDumpDeleted) {
        memoryDumpDeleted(dump->entityId(), dumpId);
    }
}

void MediaStore::removeAll(Ice::Long entityId)
{
    // The entity is going: nobody is told.
    QList<CaptureI*> captures;
    QList<MemoryDumpI*> dumps;
    {
        QMutexLocker locker(&_platform.mutex());
        // erase() returns the next iterator, so each round advances either by it or by ++it, never
        // by both.
        for (auto it = _captures.begin(); it != _captures.end();) {
            if (it.value()->entityId() == entityId) {
                captures << it.value();
                it = _captures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = _dumps.begin(); it != _dumps.end();) {
            if (it.value()->entityId() == entityId) {
                dumps << it.value();
                it = _dumps.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The map entries are gone by now, so a report set off by finish() finds nothing and the
    // callbacks stay silent.
    for (CaptureI* capture : captures) {
        capture->finish();
        QFile::remove(capture->filePath());
        retire(_platform, capture, captureObjectName(capture->id()));
    }
    for (MemoryDumpI* dump : dumps) {
        dump->cancel();
        QFile::remove(dump->filePath());
        retire(_platform, dump, dumpObjectName(dump->id()));
    }
}

} // namespace LocalMaster
