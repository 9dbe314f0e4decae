// The version record of the platform's client library: "3.8.1", an unused
// second field and the revision (empty). Built before main, never changed.
#ifndef COMMON_PLATFORMVERSION_H
#define COMMON_PLATFORMVERSION_H

#include <korrin/types.h>

const Korrin::VersionInfo& platformVersionInfo();

#endif
