// A node of the content side bar: the entities of the topology that run on
// it are its children. An empty name stands for the entities defined
// nowhere.
#ifndef CPN_NODECONTENTITEM_H
#define CPN_NODECONTENTITEM_H

#include <TreeModelItem.h>

#include <QString>

namespace Cpn
{

class NodeContentItem : public TreeModelItem
{
    Q_OBJECT

public:
    NodeContentItem(const QString& nodeName, QObject* parent);

    QString nodeName() const;

    int itemType() const override;
    int columnCount() const override;
    QVariant data(int column, int role) const override;

private:
    QString m_nodeName;
};

} // namespace Cpn

#endif // CPN_NODECONTENTITEM_H
