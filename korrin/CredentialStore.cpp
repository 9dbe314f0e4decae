/*
 * Defines the virtual destructor through which a store can be deleted by its interface.
 */
#include <korrin/CredentialStore.h>

namespace Korrin
{

CredentialStore::~CredentialStore() = default;

} // namespace Korrin
