/*
 * Turns lists of drag records into the flat byte payload of a drag and reads them back. The write
 * and decode methods must name the same fields in the same order, since nothing in the payload
 * marks where a field starts.
 */
#include "CatalogDragRecord.h"

#include <QDataStream>

namespace Cpn
{

QStringList CatalogDragRecord::mimeTypes()
{
    return { MIME_CATALOG_CATEGORY, MIME_CATALOG_ENTRY, MIME_CATALOG_CATEGORY_SELECTION,
             MIME_CATALOG_ENTRY_SELECTION, MIME_CATALOG_MIXED_SELECTION };
}

void CatalogDragRecord::write(QDataStream& stream) const
{
    // The fields take 4 + 8 + 8 + 4 + 1 = 25 bytes. A change here must be matched in Size and in
    // decode, which checks the payload length against it.
    stream << kind << id << parentId << treeItemId << flag;
}

bool CatalogDragRecord::decode(const QByteArray& payload, QList<CatalogDragRecord>* records)
{
    records->clear();
    // A truncated record would be read with zeros in its missing fields and
    // could still name a real item: refuse the whole payload instead.
    if (payload.size() % Size != 0)
    {
        return false;
    }
    QDataStream stream(payload);
    // An empty payload passes the size check (0 % 25 is 0) and yields true with no records.
    while (!stream.atEnd())
    {
        CatalogDragRecord record;
        stream >> record.kind >> record.id >> record.parentId >> record.treeItemId >> record.flag;
        if (stream.status() != QDataStream::Ok)
        {
            records->clear();
            return false;
        }
        records->append(record);
    }
    return true;
}

QByteArray CatalogDragRecord::encode(const QList<CatalogDragRecord>& records)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    for (const CatalogDragRecord& record : records)
    {
        record.write(stream);
    }
    return payload;
}

bool CatalogDragRecord::operator==(const CatalogDragRecord& other) const
{
    return kind == other.kind && id == other.id && parentId == other.parentId && treeItemId == other.treeItemId
           && flag == other.flag;
}

} // namespace Cpn
