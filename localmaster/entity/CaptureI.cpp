/*
 * Produces a simulated packet capture: made-up ARP and ping traffic between an entity and its
 * gateway, written as a pcap file. begin writes the header and schedules _tick through
 * Platform::later; each _tick appends a burst and schedules the next one, until a limit is reached
 * or finish clears _running. The changing state, _info and _running, is guarded by the platform
 * mutex, while announcements and the ended callback come after its release. Client requests pass a
 * rights check on the entity and then use the same methods as local code.
 */
#include <localmaster/entity/CaptureI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/MediaStore.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QtEndian>

#include <limits>

namespace LocalMaster
{

namespace
{

const int EthernetLinkType = 1;
// The largest frame built here is an echo of 98 bytes (14 Ethernet, 20 IP, 64 ICMP), so no frame
// reaches this limit and records hold whole frames.
const int SnapLength = 65535;

// The pcap headers are written in little-endian order on every host; the packets inside them use
// putBe16, since network protocols are big-endian.
void putLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putBe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// The Internet checksum (RFC 1071) of data.
quint16 internetChecksum(const QByteArray& data)
{
    // Adds the data up as big-endian 16-bit words. The bytes 45 00 00 54 give 0x4500 + 0x0054 =
    // 0x4554, and the complement 0xbaab is the result.
    quint32 sum = 0;
    for (int i = 0; i + 1 < data.size(); i += 2) {
        sum += (quint32(quint8(data[i])) << 8) | quint8(data[i + 1]);
    }
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (data.size() % 2) {
        sum += quint32(quint8(data[data.size() - 1])) << 8;
    }
    // Folds the carries back in. One pass may leave a new carry: 0x1ffff becomes 0x10000 and only
    // then 1, hence the loop.
    while (sum >> 16) {
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return quint16(~sum);
}

// Raw address bytes in the order they have on the wire, 6 for a MAC and 4 for an IP address, so
// the frame builders can append them as they are.
struct Hosts
{
    QByteArray guestMac;
    QByteArray peerMac;
    QByteArray guestIp;
    QByteArray peerIp;
};

// The two hosts whose traffic a capture shows: the entity on the captured
// interface and its gateway, both on a private network of their own.
Hosts hostsOf(Ice::Long entityId, Ice::Int interfaceId)
{
    const quint8 net = quint8(entityId & 0xff);
    const quint8 port = quint8(interfaceId < 0 ? 0 : interfaceId & 0xff);
    Hosts hosts;
    // The explicit lengths matter: the literals contain a zero byte, at which a plain string
    // conversion would stop.
    hosts.guestMac = QByteArray("\x52\x54\x00", 3) + char(quint8(entityId >> 8)) + char(net) + char(port);
    hosts.peerMac = QByteArray("\x52\x54\x00\xfe", 4) + char(net) + char(port);
    hosts.guestIp = QByteArray("\x0a", 1) + char(net) + char(port) + char(2);
    hosts.peerIp = QByteArray("\x0a", 1) + char(net) + char(port) + char(1);
    return hosts;
}

QByteArray ethernetHeader(const QByteArray& destination, const QByteArray& source, quint16 etherType)
{
    QByteArray frame = destination + source;
    putBe16(frame, etherType);
    return frame;
}

// Who-has of the gateway's address, from the entity.
QByteArray arpRequest(const Hosts& hosts)
{
    // Goes to the broadcast address, as the gateway's MAC is what is being asked for; the same
    // unknown field inside the request is filled with zeros. The frame has 14 + 28 = 42 bytes.
    QByteArray frame = ethernetHeader(QByteArray(6, '\xff'), hosts.guestMac, 0x0806);
    putBe16(frame, 1);      // Ethernet
    putBe16(frame, 0x0800); // IPv4
    frame.append(char(6));
    frame.append(char(4));
    putBe16(frame, 1); // request
    frame += hosts.guestMac + hosts.guestIp + QByteArray(6, '\0') + hosts.peerIp;
    return frame;
}

// An ICMP echo request from the entity to its gateway, or the reply.
QByteArray icmpEcho(const Hosts& hosts, bool reply, quint16 sequence)
{
    QByteArray icmp;
    icmp.append(char(reply ? 0 : 8));
    icmp.append(char(0));
    putBe16(icmp, 0); // checksum, below
    // This field is the echo identifier. It is the same in request and reply, which together with
    // the sequence lets a reader pair them.
    putBe16(icmp, 0x4c4d);
    putBe16(icmp, sequence);
    for (int i = 0; i < 56; ++i) {
        icmp.append(char(0x10 + i));
    }
    // The sum covers the whole ICMP message with its checksum field still zero, and only then goes
    // into bytes 2 and 3. Anything changed after this point would make it wrong.
    const quint16 icmpSum = internetChecksum(icmp);
    icmp[2] = char(icmpSum >> 8);
    icmp[3] = char(icmpSum & 0xff);

    QByteArray ip;
    // Version 4 and a header of five 32-bit words, the 20 bytes added to the ICMP size below: 20 +
    // 64 = 84.
    ip.append(char(0x45));
    ip.append(char(0));
    putBe16(ip, quint16(20 + icmp.size()));
    putBe16(ip, sequence);
    putBe16(ip, 0x4000); // don't fragment
    ip.append(char(64));
    ip.append(char(1)); // ICMP
    putBe16(ip, 0);
    ip += reply ? hosts.peerIp + hosts.guestIp : hosts.guestIp + hosts.peerIp;
    // Unlike the ICMP sum, this one covers the IP header alone, so it is taken before the payload
    // is joined on. Its field is at bytes 10 and 11.
    const quint16 ipSum = internetChecksum(ip);
    ip[10] = char(ipSum >> 8);
    ip[11] = char(ipSum & 0xff);

    return ethernetHeader(reply ? hosts.guestMac : hosts.peerMac, reply ? hosts.peerMac : hosts.guestMac, 0x0800)
           + ip + icmp;
}

// Puts the 16-byte pcap record header before a frame: seconds, microseconds, stored length and
// original length. A time of 5250 ms becomes 5 s and 250000 µs.
QByteArray record(const QByteArray& frame, qint64 msecsSinceEpoch)
{
    QByteArray out;
    putLe32(out, quint32(msecsSinceEpoch / 1000));
    putLe32(out, quint32((msecsSinceEpoch % 1000) * 1000));
    putLe32(out, quint32(frame.size()));
    putLe32(out, quint32(frame.size()));
    return out + frame;
}

} // namespace

CaptureI::CaptureI(Platform& platform, Ice::Int captureId, Ice::Long entityId, const Vsr::CaptureJobOptions& options,
                   Ice::Int interfaceId, const QString& filePath) :
    _platform(platform),
    _id(captureId),
    _entityId(entityId),
    _filePath(filePath)
{
    _info.fileName = QFileInfo(filePath).fileName();
    _info.interfaceId = interfaceId;
    // Clamps the 64-bit limit to what an int holds. A negative limit becomes 0, which _tick takes
    // as no time limit.
    _info.timeLimit = int(qBound<Ice::Long>(0, options.timeLimit, std::numeric_limits<int>::max()));
    _info.packetLimit = options.packetLimit;
    _info.packetCount = 0;
    _info.size = 0;
    _info.creationDate = QDateTime::currentMSecsSinceEpoch();
    // An end date of -1 marks a capture that has not ended.
    _info.endDate = -1;
    _info.filter = options.filter;
}

CaptureI::~CaptureI() = default;

// Adds up to 24 bytes. The magic number comes out as d4 c3 b2 a1, from which readers recognise the
// little-endian order of the other fields.
QByteArray CaptureI::fileHeader()
{
    QByteArray header;
    putLe32(header, 0xa1b2c3d4);
    putLe16(header, 2);
    putLe16(header, 4);
    putLe32(header, 0); // time zone: UTC
    putLe32(header, 0); // timestamp accuracy
    putLe32(header, SnapLength);
    putLe32(header, EthernetLinkType);
    return header;
}

bool CaptureI::begin()
{
    {
        QMutexLocker locker(&_platform.mutex());
        QFile file(_filePath);
        // _running is tested first, so a second begin returns before the open could truncate the
        // file of a running capture.
        if (_running || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray header = fileHeader();
        if (file.write(header) != header.size()) {
            return false;
        }
        _info.size = header.size();
        // The time limit counts from here, not from the construction of the object.
        _info.creationDate = QDateTime::currentMSecsSinceEpoch();
        _info.endDate = -1;
        _running = true;
    }
    // The capture may be deleted before the timer fires; the guarded pointer is then null and the
    // call does nothing.
    QPointer<CaptureI> self(this);
    _platform.later(TickMs, [self] {
        if (self) {
            self->_tick();
        }
    });
    return true;
}

void CaptureI::_tick()
{
    bool ended = false;
    {
        QMutexLocker locker(&_platform.mutex());
        // finish ran since the last tick. Returning without scheduling another one ends the chain.
        if (!_running) {
            return;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The limit is in seconds and the dates in milliseconds. The multiplication is done in 64
        // bits because a limit of 3000000 s already exceeds an int once in milliseconds. The tick
        // that finds the time used up writes no frames.
        if (_info.timeLimit > 0 && now - _info.creationDate >= qint64(_info.timeLimit) * 1000) {
            ended = true;
        } else {
            // A ping now and then, and the address lookup before every
            // fourth one.
            const Hosts hosts = hostsOf(_entityId, _info.interfaceId);
            QList<QByteArray> frames;
            if (_sequence % 4 == 0) {
                frames << arpRequest(hosts);
            }
            frames << icmpEcho(hosts, false, quint16(_sequence)) << icmpEcho(hosts, true, quint16(_sequence));
            ++_sequence;
            if (_info.packetLimit > 0) {
                // Cuts the burst to what the limit leaves. With a limit of 10 the bursts bring the
                // count to 3, 5, 7 and 9; the fifth has three frames, of which only the ARP
                // request is kept.
                frames = frames.mid(0, _info.packetLimit - _info.packetCount);
            }
            QByteArray bytes;
            for (const QByteArray& frame : frames) {
                bytes += record(frame, now);
            }
            QFile file(_filePath);
            // The count rises only when the whole burst was written, while the size below is read
            // from the file itself.
            if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size()) {
                _info.packetCount += frames.size();
            }
            _info.size = QFileInfo(_filePath).size();
            ended = _info.packetLimit > 0 && _info.packetCount >= _info.packetLimit;
        }
        // Cleared under the lock that finish takes too, so only one of the two ends a run and
        // calls ended for it.
        if (ended) {
            _running = false;
            _info.endDate = now;
        }
    }
    _announce();
    if (ended) {
        // The local flag hides the callback of the same name, hence this->.
        if (this->ended) {
            this->ended(_id);
        }
        return;
    }
    QPointer<CaptureI> self(this);
    _platform.later(TickMs, [self] {
        if (self) {
            self->_tick();
        }
    });
}

// Shares its ending with the client's stop. A tick already scheduled is not cancelled; it finds
// _running false and returns.
bool CaptureI::finish()
{
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_running) {
            return false;
        }
        _running = false;
        _info.endDate = QDateTime::currentMSecsSinceEpoch();
        _info.size = QFileInfo(_filePath).size();
    }
    _announce();
    if (ended) {
        ended(_id);
    }
    return true;
}

void CaptureI::_announce()
{
    // Sent from the platform's thread, the one the servant lives in.
    QPointer<CaptureI> self(this);
    // The info is read when the function runs, not when it is queued, so clients get the state as
    // of delivery. This also lets finish be called from a dispatch thread.
    _platform.later(0, [self] {
        if (self) {
            emit self->pcapInfoChanged(self->info());
        }
    });
}

// Rights are those on the captured entity; a capture has no access list of its own here.
bool CaptureI::_allowed(const Ice::Current& current, const char* rightName) const
{
    return _platform.entityAllows(current, _entityId, QLatin1String(rightName));
}

// False means either that the caller lacks the right or that the capture had already ended.
bool CaptureI::stop(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.use")) {
        return false;
    }
    return finish();
}

void CaptureI::remove(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.use") || running()) {
        return;
    }
    if (removeRequested) {
        removeRequested(_id);
    }
}

bool CaptureI::isRunning(const Ice::Current& current)
{
    return _allowed(current, "veslora.entityentry.read") && running();
}

// A missing right and a missing file give the same answer, a null proxy.
Korrin::FileTransferPrx CaptureI::download(bool stream, const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.use") || !QFile::exists(_filePath)) {
        return Korrin::FileTransferPrx();
    }
    return MediaStore::serveFile(_platform, _filePath, stream);
}

Vsr::PcapInfo CaptureI::getPcapInfo(const Ice::Current& current)
{
    if (!_allowed(current, "veslora.entityentry.read")) {
        return Vsr::PcapInfo();
    }
    return info();
}

Ice::Int CaptureI::id() const
{
    return _id;
}

Ice::Long CaptureI::entityId() const
{
    return _entityId;
}

QString CaptureI::filePath() const
{
    return _filePath;
}

// Hands out a copy made under the lock, so its fields belong together even while a tick is
// updating them.
Vsr::PcapInfo CaptureI::info() const
{
    QMutexLocker locker(&_platform.mutex());
    return _info;
}

bool CaptureI::running() const
{
    QMutexLocker locker(&_platform.mutex());
    return _running;
}

} // namespace LocalMaster
