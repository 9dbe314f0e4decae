// The export panel of the topology catalog dialog: the entities of one
// catalog topology with a compress flag each, the archive's estimated size,
// a new name for the exported topology and the .tar option. "Run export"
// sends the archive's description to the platform, which builds it; the
// panel is busy while the topology is being exported or cloned.
#ifndef CPN_TOPOLOGYEXPORTWIDGET_H
#define CPN_TOPOLOGYEXPORTWIDGET_H

#include <common/archives.h>

#include <QWidget>

namespace Ui
{
class TopologyExportWidget;
}

namespace VsrClient
{
class TopologyEntry;
}

namespace Cpn
{

class CheckBoxDelegate;
class EntitiesModel;

class TopologyExportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TopologyExportWidget(QWidget* parent = nullptr);
    ~TopologyExportWidget() override;

    // Shows the session's catalog topology with that id and asks for its
    // size.
    void setTopologyId(qlonglong id);
    // -1 before the first topology, 0 when it was not found.
    qlonglong topologyId() const;

private Q_SLOTS:
    void on_exportPushButton_clicked();
    void on_compressAllPushButton_clicked();
    void _topologyEntryUpdatedSlot(VsrClient::TopologyEntry* entry);
    void _topologySizeSlot(qint64 size);

private:
    // Shows the entry's state (none for null); its id, 0 for none.
    qlonglong updateFromEntry(VsrClient::TopologyEntry* entry);
    Vsr::ArchiveDescriptorPtr _createArchiveDescriptor(VsrClient::TopologyEntry* entry);
    void sizeUnknown(const QString& reason);

    Ui::TopologyExportWidget* ui;
    EntitiesModel* _model;
    CheckBoxDelegate* _delegate;
    qlonglong _topologyId = -1;
    bool _compressAllNext = true;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYEXPORTWIDGET_H
