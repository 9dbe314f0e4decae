// The modified topologies among those being closed together, each with a
// check box: the checked ones are to be saved before they close.
#ifndef CPN_TOPOLOGYSAVEALLDIALOG_H
#define CPN_TOPOLOGYSAVEALLDIALOG_H

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

namespace Ui
{
class TopologySaveAllDialog;
}

namespace Cpn
{

class TopologyViewArea;

class TopologySaveAllDialog : public QDialog
{
    Q_OBJECT

public:
    // areas: the modified topologies' areas by topology UUID.
    TopologySaveAllDialog(const QHash<QString, TopologyViewArea*>& areas, QWidget* parent = nullptr);
    ~TopologySaveAllDialog() override;

    // The UUIDs checked when OK was pressed; empty otherwise.
    QStringList selectedTopologies() const;

private Q_SLOTS:
    void on_buttonBox_accepted();
    void on_pbSelectAll_clicked();
    void on_pbDeselectAll_clicked();

private:
    Ui::TopologySaveAllDialog* ui;
    QHash<QString, TopologyViewArea*> _areas;
    QStringList _selected;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYSAVEALLDIALOG_H
