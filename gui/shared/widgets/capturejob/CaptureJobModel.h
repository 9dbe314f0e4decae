// The capture jobs of one live entity, one row per job in order of arrival.
// Only the capture ids are kept: every value is read from the entity's
// capture objects when asked, so a row whose capture the entity has dropped
// shows nothing until its removal arrives. When the entity goes, the model
// empties. GUI thread only.
#ifndef CPN_CAPTUREJOBMODEL_H
#define CPN_CAPTUREJOBMODEL_H

#include <Ice/Config.h>

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace VsrClient
{
class Capture;
class GenericEntity;
}

namespace Cpn
{

class CaptureJobModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        RunningRole = Qt::UserRole + 10,
        CaptureIdRole = Qt::UserRole + 11,
        FileNameRole = Qt::UserRole + 12,
        CaptureRole = Qt::UserRole + 13,
    };
    enum Column
    {
        InterfaceColumn,
        CreationDateColumn,
        EndDateColumn,
        TimeLimitColumn,
        PacketLimitColumn,
        FiltersColumn,
        PacketCountColumn,
        SizeColumn,
        ColumnCount
    };

    // entity must be a VsrClient::GenericEntity.
    CaptureJobModel(QObject* entity, QObject* parent);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    void _addCapture(Ice::Int captureId);
    void _updateCapture(Ice::Int captureId);
    void _removeCapture(Ice::Int removedCaptureId);

private Q_SLOTS:
    void _entityDestroyedSlot();

private:
    VsrClient::Capture* _capture(const QModelIndex& index) const;
    QVariant _display(VsrClient::Capture* capture, int column) const;

    QPointer<VsrClient::GenericEntity> m_entity;
    QList<int> m_captureIds;
};

} // namespace Cpn

#endif // CPN_CAPTUREJOBMODEL_H
