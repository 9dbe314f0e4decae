// Chooses the custom graphic of one entity entry among the platform's
// custom resources, and the size at which it is drawn; adds image files to
// the resources and deletes resources. The dialog edits its own copy of the
// entry and hands a further copy to its opener through entryUpdated(); the
// opener sends it.
#ifndef CPN_GRAPHICSELECTORDIALOG_H
#define CPN_GRAPHICSELECTORDIALOG_H

#include <QDialog>
#include <QSize>

#include <functional>

class QAbstractButton;
class QSortFilterProxyModel;

namespace Ui
{
class GraphicSelectorDialog;
}

namespace VsrClient
{
class EntityEntry;
class ResourceManager;
}

namespace Cpn
{

class GraphicModel;

class GraphicSelectorDialog : public QDialog
{
    Q_OBJECT

public:
    // Takes entry, a copy made for the dialog, and deletes it with itself.
    GraphicSelectorDialog(VsrClient::EntityEntry* entry, QWidget* parent);
    ~GraphicSelectorDialog() override;

Q_SIGNALS:
    // A parentless copy of the edited entry for the receiver to keep.
    void entryUpdated(VsrClient::EntityEntry* entry);

private Q_SLOTS:
    void on_browsePushButton_clicked();
    void on_deletePushButton_clicked();
    void on_buttonBox_clicked(QAbstractButton* button);
    void _selectionChangedSlot();
    void on_checkBox_stateChanged(int state);
    void widthSpinBox_valueChangedSlot(int width);
    void heightSpinBox_valueChangedSlot(int height);
    void _graphicsInserted(QModelIndex parent, int first, int last);
    void on_filterLineEdit_textChanged(QString currentText);

private:
    QString selectedKey() const;
    QSize naturalSize(const QString& key) const;
    // Width over height of the key's picture; 0 when it has no height.
    double naturalRatio(const QString& key) const;
    void selectRow(int row);
    void refreshLabels();
    void emitCopy();
    // Asks the platform, without waiting, whether the user may add and
    // delete graphics; then runs done with the answer.
    void testManageRight(std::function<void(bool)> done);

    Ui::GraphicSelectorDialog* form;
    VsrClient::EntityEntry* entry;
    VsrClient::ResourceManager* resources;
    GraphicModel* graphicModel;
    QSortFilterProxyModel* filterModel;
    QString pendingUpload;
};

} // namespace Cpn

#endif // CPN_GRAPHICSELECTORDIALOG_H
