// The passive pane of the snapshot manager that shows the name and the
// description of one snapshot; the operator cannot edit them.
#ifndef CPN_SNAPSHOTDETAILS_H
#define CPN_SNAPSHOTDETAILS_H

#include <QWidget>

namespace Ui
{
class SnapshotDetails;
}

namespace Cpn
{

class SnapshotDetails : public QWidget
{
    Q_OBJECT

public:
    explicit SnapshotDetails(QWidget* parent = nullptr);
    ~SnapshotDetails() override;

    void setName(const QString& name);
    void setDescription(const QString& description);

private:
    Ui::SnapshotDetails* ui;
};

} // namespace Cpn

#endif // CPN_SNAPSHOTDETAILS_H
