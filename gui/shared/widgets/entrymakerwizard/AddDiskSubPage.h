// One disk of a domain being created: its image name, its bus and its size
// in gigabytes. Everything else of the disk passes through unchanged.
#ifndef CPN_ADDDISKSUBPAGE_H
#define CPN_ADDDISKSUBPAGE_H

#include <SubPage.h>

#include <common/entries.h>

class QLabel;
class QLineEdit;

namespace Cpn
{

class AddDiskSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::Disk;

    Q_INVOKABLE AddDiskSubPage(Vsr::Disk disk, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                               FieldFlags flags, bool isDefined, bool creating, QWidget* parent);
    Q_INVOKABLE AddDiskSubPage(Vsr::Disk disk, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                               FieldFlags flags, bool isDefined, bool creating);
    ~AddDiskSubPage() override;

    // The disk as the last validation left it.
    value_type value() const;
    // "Disk 0" for the first tab.
    QString tabTitle(int index) const override;

    static QString placeholderTitle();
    static QString placeholderText();
    // A disk the user adds: a 10 GB qcow2 image "default_disk" on SATA.
    static value_type defaultValue();

    // Marks the source row refused with reason, and the page invalid.
    void refuseSource(const QString& reason);

private:
    value_type m_disk;
    QLineEdit* m_source = nullptr;
    QLabel* m_sourceLabel = nullptr;
};

} // namespace Cpn

#endif // CPN_ADDDISKSUBPAGE_H
