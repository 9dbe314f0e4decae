#ifndef CPN_DATASIZE_H
#define CPN_DATASIZE_H

#include <QString>

namespace Cpn {

// A byte count as a short text with a decimal unit ("1.54 kB"): two decimals
// with a full stop whatever the locale; "-" for -1 (no size).
QString formatDataSize(qint64 bytes);

} // namespace Cpn

#endif // CPN_DATASIZE_H
