// The disks of a domain being created, one tab per disk: disks are added,
// closed and reordered here, and each disk's name, bus and size edited.
// The disks reach the entry when the page is validated, in tab order.
#ifndef CPN_ADDDISKPAGE_H
#define CPN_ADDDISKPAGE_H

#include <Page.h>

namespace Cpn
{

class AddDiskSubPage;
template <typename T>
class SubPageContainer;

class AddDiskPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/disk--32.svgh")

public:
    Q_INVOKABLE AddDiskPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                            bool isDefined, bool creating, QWidget* parent = nullptr);
    ~AddDiskPage() override;

    SubPageContainer<AddDiskSubPage>* container() const;

private:
    SubPageContainer<AddDiskSubPage>* m_container = nullptr;
};

} // namespace Cpn

#endif // CPN_ADDDISKPAGE_H
