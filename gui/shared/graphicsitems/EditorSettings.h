#ifndef CPN_EDITORSETTINGS_H
#define CPN_EDITORSETTINGS_H

// The editor reads its settings (Topology/..., Wires/...) each time it uses
// them, many times per mouse move while entities are dragged. They are read
// through one settings object kept for the process, which sees at once what
// any other settings object of the process writes, without opening the store
// again. GUI thread only.

#include <QString>
#include <QVariant>

namespace Cpn {

QVariant editorSetting(const QString &key, const QVariant &defaultValue);

} // namespace Cpn

#endif // CPN_EDITORSETTINGS_H
