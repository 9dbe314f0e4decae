// An entity of the content side bar, under the node it runs on.
#ifndef CPN_ENTITYCONTENTITEM_H
#define CPN_ENTITYCONTENTITEM_H

#include <TreeModelItem.h>

#include <QPixmap>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class GenericEntity;
}

namespace Cpn
{

class EntityContentItem : public TreeModelItem
{
    Q_OBJECT

public:
    EntityContentItem(VsrClient::GenericEntity* entity, QObject* parent);

    // Null once the entity object is gone.
    VsrClient::GenericEntity* entity() const;
    qlonglong entityId() const;
    QString entryTypeId() const;
    QString displayName() const;

    int itemType() const override;
    int columnCount() const override;
    QVariant data(int column, int role) const override;

public Q_SLOTS:
    void _entityDestroyed();
    void _entityShortNameChanged();

private:
    QPixmap m_pixmap;
    VsrClient::GenericEntity* m_entity = nullptr;
    QString m_entryTypeId;
    qlonglong m_entityId = 0;
    QString m_displayName;
};

} // namespace Cpn

#endif // CPN_ENTITYCONTENTITEM_H
