// Request-context keys that the framework's servants read, written the same
// by clients and servers. A peer that does not know a key ignores it.
#ifndef KORRIN_REQUESTCONTEXTKEYS_H
#define KORRIN_REQUESTCONTEXTKEYS_H

namespace Korrin
{

// UserManager.updateUser: the caller's current password, needed when
// callers change their own password.
inline constexpr const char* CurrentPasswordContextKey = "currentPassword";

} // namespace Korrin

#endif // KORRIN_REQUESTCONTEXTKEYS_H
