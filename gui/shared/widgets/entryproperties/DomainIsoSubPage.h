// One CD/DVD drive of a domain: whether its medium is connected, the ISO
// image it holds (the platform's ISO list, followed while the page is open)
// and its bus.
#ifndef CPN_DOMAINISOSUBPAGE_H
#define CPN_DOMAINISOSUBPAGE_H

#include "SubPage.h"

#include <common/entries.h>

class QComboBox;

namespace Cpn
{

class DomainIsoSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::Disk;

    Q_INVOKABLE DomainIsoSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                                 FieldFlags flags, bool isDefined, bool creating, QWidget* parent = nullptr);
    ~DomainIsoSubPage() override;

    value_type value() const;
    QString tabTitle(int index) const override;

    // A new drive: a connected file-backed CD-ROM on the IDE bus, no medium.
    static value_type defaultValue();
    static QString placeholderTitle();
    static QString placeholderText();

public Q_SLOTS:
    // Follow the platform's ISO list: a new path takes its sorted place
    // after the no-medium item; a removed one goes unless the drive holds
    // it.
    void addIsoPath(const QString& path);
    void removeIsoPath(const QString& path);

private:
    value_type m_value;
    QComboBox* m_sourceComboBox = nullptr;
    // Position of the no-medium item, which never moves.
    int m_noMediumIndex = 0;
};

} // namespace Cpn

#endif // CPN_DOMAINISOSUBPAGE_H
