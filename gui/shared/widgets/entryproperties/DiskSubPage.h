// One disk of a domain: its image (shown), its bus (changed only after the
// user confirms it) and its sizes, and the download of a file-backed image
// to a local file.
#ifndef CPN_DISKSUBPAGE_H
#define CPN_DISKSUBPAGE_H

#include "SubPage.h"

#include <common/entries.h>

class QComboBox;
class QProgressBar;
class QPushButton;

namespace VsrClient
{
class FileTransferClient;
}

namespace Cpn
{

class DiskSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::Disk;

    Q_INVOKABLE DiskSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                            FieldFlags flags, bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DiskSubPage() override;

    value_type value() const;
    QString tabTitle(int index) const override;

    static QString placeholderTitle();
    static QString placeholderText();

    // Ends a download: hides the progress, tells the user, and offers the
    // button again.
    void finishDownload(bool ok, const QString& message);

public Q_SLOTS:
    // The transfer of a requested download, or null when there is none;
    // called by name by the client library.
    void _getFileTransferClient(VsrClient::FileTransferClient* client);

private:
    void requestDownload();
    void confirmBusChange();

    value_type m_value;
    QPushButton* m_downloadButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QString m_confirmedBus;
    QComboBox* m_busComboBox = nullptr;
};

} // namespace Cpn

#endif // CPN_DISKSUBPAGE_H
