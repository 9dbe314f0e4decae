// The captures and memory dumps of the live entities: makes, finds, ends and
// deletes them, and tells the owning entity through its callbacks. Every
// capture and dump is an object of the platform's adapter.
#pragma once

#include <common/capture.h>
#include <common/entity.h>
#include <common/memorydump.h>
#include <korrin/filetransfer.h>
#include <korrin/types.h>

#include <Ice/Current.h>

#include <QMap>
#include <QString>

#include <functional>

namespace LocalMaster
{

class CaptureI;
class MemoryDumpI;
class Platform;

class MediaStore
{
public:
    explicit MediaStore(Platform& platform);
    ~MediaStore();

    MediaStore(const MediaStore&) = delete;
    MediaStore& operator=(const MediaStore&) = delete;

    /// Starts a capture on the single interface of options (a plug id of
    /// the entity, or -1 for all); the capture's id, announced through
    /// interfaceUsed. Vsr::VsrError with the reason when it is refused.
    Ice::Int startCapture(Ice::Long entityId, const Vsr::CaptureJobOptions& options);
    /// The capture's object; null for an unknown id.
    Vsr::CapturePrx capture(Ice::Int captureId);
    /// The ids of the entity's captures, running and finished, oldest first.
    Korrin::IntList captures(Ice::Long entityId);
    /// Ends the entity's running captures (it stopped).
    void stopCaptures(Ice::Long entityId);

    /// Starts a memory dump of a running entity under dumpName; the dump
    /// is announced through memoryDumpAdded. The id of the job that makes
    /// it (the dump's own id when the platform runs no jobs); 0 when the
    /// name is not valid, the entity is not running or the file cannot be
    /// made.
    Ice::Int startMemoryDump(Ice::Long entityId, const QString& dumpName);
    /// The dump's object; null for an unknown id.
    Vsr::MemoryDumpPrx memoryDump(Ice::Int dumpId);
    /// The ids of the entity's dumps, oldest first.
    Korrin::IntList memoryDumps(Ice::Long entityId);

    /// Ends and deletes every capture and dump of the entity, their files
    /// included (the entity is destroyed).
    void removeAll(Ice::Long entityId);

    /// A transfer object that serves path for download (and, with stream,
    /// as a live stream); it goes when the client finishes or abandons the
    /// transfer.
    static Korrin::FileTransferPrx serveFile(Platform& platform, const QString& path, bool stream);

    std::function<void(Ice::Long entityId, Ice::Int captureId)> interfaceUsed;
    std::function<void(Ice::Long entityId, Ice::Int captureId)> interfaceReleased;
    std::function<void(Ice::Long entityId, Ice::Int captureId)> captureJobDeleted;

    std::function<void(Ice::Long entityId, Ice::Int dumpId)> memoryDumpAdded;
    std::function<void(Ice::Long entityId, Ice::Int dumpId)> memoryDumpChanged;
    std::function<void(Ice::Long entityId, Ice::Int dumpId)> memoryDumpDeleted;

private:
    void _captureEnded(Ice::Int captureId);
    void _removeCapture(Ice::Int captureId, bool onlyFinished);
    void _dumpChanged(Ice::Int dumpId);
    void _removeDump(Ice::Int dumpId, bool onlyCompleted);

    Platform& _platform;
    QMap<Ice::Int, CaptureI*> _captures;
    QMap<Ice::Int, MemoryDumpI*> _dumps;
};

} // namespace LocalMaster
