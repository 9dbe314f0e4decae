// The drag-and-drop format of the entity catalog: the five MIME types under
// which dragged catalog rows travel, and the record written for each row.
//
// A payload is a plain sequence of 25-byte records (QDataStream defaults,
// big-endian), with no header, count or terminator:
//   kind (qint32): 1 virtual folder, 2 folder, 3 entry
//   id (qint64): catalog id of the item; 0 for the virtual folder
//   parentId (qint64): catalog id of the row's parent; 0 for the top folder
//   treeItemId (qint32): the tree item's process-unique id
//   flag (bool, one byte): folders 0; entries 0 when dragged by their name
//     cell while they have linked clones, else 1; other kinds 1
// Readers act on kind and id only.
#ifndef CPN_CATALOGDRAGRECORD_H
#define CPN_CATALOGDRAGRECORD_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QDataStream;

namespace Cpn
{

// One folder.
inline const QString MIME_CATALOG_CATEGORY = QStringLiteral("caprona/catalog-category");
// One entry.
inline const QString MIME_CATALOG_ENTRY = QStringLiteral("caprona/catalog-entry");
// Two or more folders.
inline const QString MIME_CATALOG_CATEGORY_SELECTION = QStringLiteral("caprona/catalog-category-selection");
// Two or more entries.
inline const QString MIME_CATALOG_ENTRY_SELECTION = QStringLiteral("caprona/catalog-entry-selection");
// Two or more items of different kinds.
inline const QString MIME_CATALOG_MIXED_SELECTION = QStringLiteral("caprona/catalog-mixed-selection");

struct CatalogDragRecord
{
    // Bytes of one record.
    static const int Size = 25;

    qint32 kind = 0;
    qint64 id = 0;
    qint64 parentId = 0;
    qint32 treeItemId = 0;
    bool flag = false;

    // The five MIME types, in the order a catalog model offers them.
    static QStringList mimeTypes();

    void write(QDataStream& stream) const;
    // Every record of a payload, in order. A payload that is not a whole
    // number of records is refused as a whole: false, and records is left
    // empty.
    static bool decode(const QByteArray& payload, QList<CatalogDragRecord>* records);
    // The payload of the records, in order.
    static QByteArray encode(const QList<CatalogDragRecord>& records);

    bool operator==(const CatalogDragRecord& other) const;
};

} // namespace Cpn

#endif // CPN_CATALOGDRAGRECORD_H
