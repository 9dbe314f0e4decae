// The steps of the entry maker for one new entry: the property page classes
// of its kind, in step order, without those a domain's type excludes, with
// the title and icon of each step. Chosen once, when the steps start.
#ifndef CPN_ENTRYMAKERPAGESET_H
#define CPN_ENTRYMAKERPAGESET_H

#include <QIcon>
#include <QPair>
#include <QString>
#include <QVector>

struct QMetaObject;

namespace VsrClient
{
class Entry;
}

namespace Cpn
{

class EntryMakerPageSet
{
public:
    // entry must hold its platform object.
    explicit EntryMakerPageSet(VsrClient::Entry* entry);

    int count() const;
    // Null at or past the end.
    const QMetaObject* pageAt(int index) const;
    // (title, icon) of every step.
    QVector<QPair<QString, QIcon>> steps() const;

    // The page classes of a kind, by the Slice type id of its platform
    // object, before any domain type is applied; none for other kinds.
    static QVector<const QMetaObject*> pagesOfType(const QString& typeId);

private:
    QVector<const QMetaObject*> m_pages;
};

} // namespace Cpn

#endif // CPN_ENTRYMAKERPAGESET_H
