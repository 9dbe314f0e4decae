// The rows of the consoles' mosaic of one topology: one per open console,
// with its endpoint and its latest screenshot. The scene reads a row through
// the role names "roleInformation" (the console's name), "roleImage" (an
// image URL of the row's screenshot, handed to the image provider as the URL
// is made) and "roleId" (the connection id).
#ifndef REMOTEACCESS_SCREENSHOTMODEL_H
#define REMOTEACCESS_SCREENSHOTMODEL_H

#include <common/entity.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QList>

namespace RemoteAccess
{

class ScreenshotModelProvider;

class ScreenshotModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        RoleInformation = Qt::UserRole + 1,
        RoleImage,
        RoleId,
    };

    ScreenshotModel(const QString& topologyUuid, QObject* parent = nullptr);
    ~ScreenshotModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores a screenshot for role 1; true whatever it stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void addView(qlonglong id, const Vsr::RemoteDisplayInfo& info);
    // Made by the model; the scene's engine owns it once given to it.
    ScreenshotModelProvider* imageProvider() const;

public Q_SLOTS:
    void screenshotChange(qlonglong id, QImage image);
    void removeView(qlonglong id);

private:
    QList<qlonglong> m_ids;
    QHash<qlonglong, Vsr::RemoteDisplayInfo> m_infos;
    QHash<qlonglong, QImage> m_images;
    ScreenshotModelProvider* m_provider;
    QString m_topologyUuid;
};

} // namespace RemoteAccess

#endif // REMOTEACCESS_SCREENSHOTMODEL_H
