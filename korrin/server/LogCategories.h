// Logging categories of the server library. They carry the framework's
// category names ("korrin.acl", "korrin.db"), so the daemon's filter rules
// apply to them like to every other framework message.

#pragma once

#include <QLoggingCategory>

namespace Korrin
{
namespace Server
{
Q_DECLARE_LOGGING_CATEGORY(lcKorrinAcl)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinDb)
} // namespace Server
} // namespace Korrin
