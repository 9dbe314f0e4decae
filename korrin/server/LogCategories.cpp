#include "LogCategories.h"

namespace Korrin
{
namespace Server
{
Q_LOGGING_CATEGORY(lcKorrinAcl, "korrin.acl")
Q_LOGGING_CATEGORY(lcKorrinDb, "korrin.db")
} // namespace Server
} // namespace Korrin
