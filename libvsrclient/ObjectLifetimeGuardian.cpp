#include <libvsrclient/ObjectLifetimeGuardian.h>
