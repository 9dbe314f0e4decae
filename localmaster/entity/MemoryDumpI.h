// One memory dump of a domain, written to a file of the platform's dump
// folder in a few steps; its changes are announced by the domain through
// the callbacks that its owner sets.
#pragma once

#include <common/qiceobj_memorydump.h>

#include <QString>

#include <functional>

namespace LocalMaster
{

class Platform;

class MemoryDumpI : public _Vsr_MemoryDump
{
    Q_OBJECT

public:
    /// Bytes written per step, and the number of steps of a dump.
    static const int StepBytes = 64 * 1024;
    static const int Steps = 4;
    /// Milliseconds between two steps.
    static const int StepMs = 150;
    /// Longest dump name accepted, in characters.
    static const int MaxNameLength = 128;

    MemoryDumpI(Platform& platform, Ice::Int dumpId, Ice::Long entityId, const QString& dumpName,
                const QString& filePath);
    ~MemoryDumpI() override;

    /// Asks the owner to delete a completed dump; VsrError while it is
    /// being written or without the right to.
    void remove(const Ice::Current& current = Ice::emptyCurrent) override;
    /// The completed dump file; VsrError while it is being written or
    /// without the right to read it, null when the file is gone.
    Korrin::FileTransferPrx download(const Ice::Current& current = Ice::emptyCurrent) override;
    Vsr::MemoryDumpInfo getDumpInfo(const Ice::Current& current = Ice::emptyCurrent) override;

    /// True for a name a client may give a dump: not empty, at most
    /// MaxNameLength characters, no control characters, no path separators
    /// and no "..".
    static bool isValidName(const QString& dumpName);

    /// Creates the file and starts writing it; false when it cannot be
    /// created.
    bool begin();
    /// Stops writing an incomplete dump (it stays incomplete).
    void cancel();

    Ice::Int id() const;
    Ice::Long entityId() const;
    QString filePath() const;
    Vsr::MemoryDumpInfo info() const;

    /// Called, without the platform lock, after each written step and when
    /// the dump is completed.
    std::function<void(Ice::Int dumpId)> changed;
    /// Called when a client removes the completed dump.
    std::function<void(Ice::Int dumpId)> removeRequested;

private:
    void _step();
    bool _allowed(const Ice::Current& current, const char* rightName) const;

    Platform& _platform;
    const Ice::Int _id;
    const Ice::Long _entityId;
    const QString _filePath;
    Vsr::MemoryDumpInfo _info;
    int _stepsDone = 0;
    bool _writing = false;
};

} // namespace LocalMaster
