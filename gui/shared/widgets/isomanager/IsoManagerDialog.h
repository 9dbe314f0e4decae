// The ISO images that the platform keeps for the CD/DVD drives of virtual
// machines: the list follows the platform, a local ".iso" file is uploaded
// into the first ISO storage (after a confirmation when an image of that
// name exists) with its progress, and selected images are deleted after a
// confirmation. Changes need the right "isomanager.manageIso".
#ifndef CPN_ISOMANAGERDIALOG_H
#define CPN_ISOMANAGERDIALOG_H

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace Ui
{
class IsoManagerDialog;
}

namespace VsrClient
{
class IsoManager;
}

class QListWidgetItem;

namespace Cpn
{

class IsoManagerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IsoManagerDialog(QWidget* parent = nullptr);
    ~IsoManagerDialog() override;

    // The ISO path an upload of that local file gets in that storage.
    static QString isoPathFor(const QString& storage, const QString& localFilePath);

private Q_SLOTS:
    void on_addButton_clicked();
    void on_deleteButton_clicked();
    void _itemSelectionChangedSlot();
    void _isoUploadProgressed(QString path, int progress);
    void _isoFileAddedSlot(QString path);
    void _isoFileRemovedSlot(QString path);

private:
    bool _canManage() const;
    QListWidgetItem* _addItem(const QString& path);
    // Grey, inert, with text.
    static void _markBusy(QListWidgetItem* item, const QString& text);

    Ui::IsoManagerDialog* ui = nullptr;
    QPointer<VsrClient::IsoManager> m_isoManager;
    QString m_storage;
    QHash<QString, QListWidgetItem*> m_items;
};

} // namespace Cpn

#endif // CPN_ISOMANAGERDIALOG_H
