// One packet capture of a live entity: while it runs, a pcap file (Ethernet
// link type) in the platform's capture folder grows by the frames seen on
// the captured interface. It ends on stop, on its time or packet limit, or
// when its entity stops; a finished capture can be downloaded and removed.
#pragma once

#include <common/entity.h>
#include <common/qiceobj_capture.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace LocalMaster
{

class Platform;

class CaptureI : public _Vsr_Capture
{
    Q_OBJECT

public:
    /// Milliseconds between two bursts of traffic while running.
    static const int TickMs = 250;

    /// A capture of interfaceId (-1: all interfaces) written to filePath.
    CaptureI(Platform& platform, Ice::Int captureId, Ice::Long entityId, const Vsr::CaptureJobOptions& options,
             Ice::Int interfaceId, const QString& filePath);
    ~CaptureI() override;

    bool stop(const Ice::Current& current = Ice::emptyCurrent) override;
    /// Asks the owner to delete a finished capture; a running one stays.
    void remove(const Ice::Current& current = Ice::emptyCurrent) override;
    bool isRunning(const Ice::Current& current = Ice::emptyCurrent) override;
    Korrin::FileTransferPrx download(bool stream, const Ice::Current& current = Ice::emptyCurrent) override;
    Vsr::PcapInfo getPcapInfo(const Ice::Current& current = Ice::emptyCurrent) override;

    /// Writes the file's header and starts capturing; false when the file
    /// cannot be written.
    bool begin();
    /// Ends a running capture; false when it was not running.
    bool finish();

    Ice::Int id() const;
    Ice::Long entityId() const;
    QString filePath() const;
    Vsr::PcapInfo info() const;
    bool running() const;

    /// The pcap global header: magic 0xa1b2c3d4, version 2.4, Ethernet.
    static QByteArray fileHeader();

    /// Called, without the platform lock, when the capture ended.
    std::function<void(Ice::Int captureId)> ended;
    /// Called when a client removes the finished capture.
    std::function<void(Ice::Int captureId)> removeRequested;

private:
    void _tick();
    bool _allowed(const Ice::Current& current, const char* rightName) const;
    void _announce();

    Platform& _platform;
    const Ice::Int _id;
    const Ice::Long _entityId;
    const QString _filePath;
    Vsr::PcapInfo _info;
    bool _running = false;
    quint32 _sequence = 0;
};

} // namespace LocalMaster
