// The rules that keep what clients send inside the platform's data folder:
// an id that names a folder is exactly a UUID, and a folder removed with
// everything in it lies strictly inside the data folder.
#pragma once

#include <QString>

namespace LocalMaster
{

class DataFolder
{
public:
    /// True when text is a UUID in its 36-character text form and nothing
    /// else: five groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by
    /// hyphens, without braces, spaces or anything before or after.
    static bool isUuid(const QString& text);

    /// Removes the folder path with everything in it, provided it lies
    /// strictly inside dataDirectory once both are resolved (symbolic links
    /// followed) and is not itself a symbolic link. True when the folder is
    /// gone or never existed; false, with nothing removed, when path is
    /// empty, outside, the data folder itself, or could not be removed.
    static bool removeTree(const QString& dataDirectory, const QString& path);
};

} // namespace LocalMaster
