// One memory dump of a domain: the file the platform wrote with a virtual
// machine's memory. Holds the dump's Qt proxy and the last information
// fetched (name, file name, date, size, completion); deletes the dump on the
// platform and prepares the download of its file.
//
// The information is fetched synchronously, at construction and on
// refresh(): both throw the Ice exception of a failed request (a null proxy
// gives IceUtil::NullHandleException), so a dump that cannot be read is
// never made.
#ifndef VSRCLIENT_MEMORYDUMP_H
#define VSRCLIENT_MEMORYDUMP_H

#include <common/proxies_memorydump.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace VsrClient
{

class MemoryDumpPrivate;

class MemoryDump : public QObject
{
    Q_OBJECT

public:
    MemoryDump(QSharedPointer<Vsr::ProxyMemoryDump> proxy, int id, QObject* parent = nullptr);
    ~MemoryDump() override;

    // The information last fetched; no remote call.
    Vsr::MemoryDumpInfo info() const;
    // Fetches the information again; on failure the previous one stays.
    void refresh();
    // True while the dump file is being written.
    bool isInProgress() const;
    // Asks the platform to delete the dump; the object stays until the
    // domain learns of the deletion.
    void remove();

    // The dump's file name reduced to a plain file name that may be stored
    // locally, or an empty string when the platform's name is no usable one
    // (a path, hidden, control characters). Build a download path from this,
    // never from info().fileName.
    QString localFileName() const;

    // Asks the platform for the dump file and hands a file transfer client
    // for localPath to receiver's method member (a method name, called with
    // one VsrClient::FileTransferClient* argument); the client, a child of
    // this dump, is null when the platform has no file to offer. Nothing is
    // downloaded before the receiver starts the client. A failed request is
    // logged; then receiver's method failureMember, when given, is called
    // with the reason (one QString argument), so that a window waiting for
    // the transfer can give up.
    void download(const QString& localPath, QObject* receiver, const char* member,
                  const char* failureMember = nullptr);

private:
    MemoryDumpPrivate* d;
};

} // namespace VsrClient

#endif // VSRCLIENT_MEMORYDUMP_H
