// The keys of the platform's custom resources as a one-column list, with a
// thumbnail of each; it follows the resource manager's announcements.
#ifndef CPN_GRAPHICMODEL_H
#define CPN_GRAPHICMODEL_H

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

namespace VsrClient
{
class ResourceManager;
}

namespace Cpn
{

class GraphicModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The session's resource manager.
    explicit GraphicModel(QObject* parent);
    // Lists the resources of manager; null lists nothing.
    GraphicModel(VsrClient::ResourceManager* manager, QObject* parent);
    ~GraphicModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The first row holding key, or -1.
    int rowOf(const QString& key) const;

private Q_SLOTS:
    void _resourceAddedSlot(QString key);
    void _resourceDeletedSlot(QString key);

private:
    QPointer<VsrClient::ResourceManager> _manager;
    QStringList _keys;
};

} // namespace Cpn

#endif // CPN_GRAPHICMODEL_H
