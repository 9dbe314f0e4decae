// Reads the JSON files of the local master (seed files, stored layouts,
// catalog archives). A document that names the same key twice in one
// object is refused before Qt parses it: Qt 5.15's parser loses the memory
// of an array or object value that a repeated key replaces, so such a file
// would leak a little at every reading. Nothing we write repeats a key.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace LocalMaster
{

class JsonReader
{
public:
    /// The object that json holds; empty when json is not a JSON object,
    /// repeats a key in one of its objects, or is malformed (error then
    /// says why, when given).
    static QJsonObject object(const QByteArray& json, QString* error = nullptr);

    /// True when some object of json names a key twice, however the key is
    /// spelt ("a" and "\u0061" are the same key). Only the keys are looked
    /// at: the rest of the syntax is left to the parser.
    static bool repeatsKey(const QByteArray& json);

    /// The whole number that value holds, when it holds one that a double
    /// keeps exactly (at most 2^53 either way); nothing otherwise (not a
    /// number, a fraction, 1e300...). JSON numbers are doubles: converting
    /// one out of that range to an integer is undefined.
    static std::optional<qint64> integer(const QJsonValue& value);
};

} // namespace LocalMaster
