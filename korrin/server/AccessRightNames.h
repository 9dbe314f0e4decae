#pragma once

#include <korrin/types.h>

#include <QString>
#include <QStringList>

namespace Korrin
{

/// Converts between the right ids of one run and the right names that the
/// access-control lists are stored with. The access-control manager's
/// rights helper answers it.
class AccessRightNames
{
public:
    virtual ~AccessRightNames() = default;

    /// The names of the ids in list order, joined by one blank; unknown ids
    /// are left out.
    virtual QString rightsToString(const LongList& rights) const = 0;
    /// The ids of the registered names, sorted ascending; unknown names are
    /// left out.
    virtual LongList rightsFromNameList(const QStringList& names) const = 0;
};

} // namespace Korrin
