// Files and values that the catalog servants share: checked file names
// inside the platform's data folder, deep copies of entries, and the
// reading of catalog values kept in archive files.
#pragma once

#include <common/entries.h>

#include <QtIce/QIceObjectProxy.h>

#include <Ice/Communicator.h>

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace LocalMaster
{

class CatalogFiles
{
public:
    /// True when name can be used as a file name inside one folder: not
    /// empty, at most 255 bytes in UTF-8, no directory part, no leading
    /// dot, no control character.
    static bool isSafeName(const QString& name);
    /// The path of name inside directory; nothing when name is not safe.
    static std::optional<QString> fileIn(const QString& directory, const QString& name);
    /// Writes a small disk image (a qcow2 header and some data) at path,
    /// creating its folder; false when it could not be written.
    static bool writeDiskImage(const QString& path);
    /// Total size in bytes of the regular files directly inside directory.
    static qint64 folderSize(const QString& directory);

    /// A copy of entry that shares nothing with it (the entities and wires
    /// of a topology entry are copied too). Null for null.
    static Vsr::EntryPtr copy(const Vsr::EntryPtr& entry);

    /// Reads one value (with the instances it refers to) in the encoding
    /// of QIceObject::marshalSignalArgument(); false when data does not
    /// hold a T. Ice throws a standard exception for some malformed values
    /// (std::length_error from a slice it skips): a refusal too.
    template<class T>
    static bool decode(const Ice::CommunicatorPtr& communicator, const QByteArray& data, T& value)
    {
        try {
            const std::unique_ptr<Ice::InputStream> in = QIceObjectProxy::createInputStream(communicator, data);
            in->startEncapsulation();
            in->read(value);
            in->readPendingValues();
            in->endEncapsulation();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

} // namespace LocalMaster
