// The name and file storage under which a topology is saved, written into
// the catalog entry copy that the caller hands in and saves with.
#ifndef CPN_TOPOLOGYSAVEDIALOG_H
#define CPN_TOPOLOGYSAVEDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui
{
class TopologySaveDialog;
}

namespace VsrClient
{
class TopologyEntry;
}

namespace Cpn
{

class TopologySaveDialog : public QDialog
{
    Q_OBJECT

public:
    // The entry stays the caller's.
    TopologySaveDialog(VsrClient::TopologyEntry* entry, QWidget* parent = nullptr);
    ~TopologySaveDialog() override;

private Q_SLOTS:
    void on_buttonBox_accepted();

private:
    int applyName();
    int applyPath();
    void fillPaths(const QString& currentPath);

    Ui::TopologySaveDialog* ui;
    VsrClient::TopologyEntry* _entry;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYSAVEDIALOG_H
