// One network card of a machine: model, type, MAC address with its vendor,
// and a description. The card's index and name follow its tab position and
// are set by the network page when it is validated.
#ifndef CPN_NETWORKSUBPAGE_H
#define CPN_NETWORKSUBPAGE_H

#include "SubPage.h"

#include <common/entries.h>

namespace Cpn
{

class MacAddressManagerWidget;

class NetworkSubPage : public SubPage
{
    Q_OBJECT

public:
    using value_type = Vsr::MachineNetcard;

    Q_INVOKABLE NetworkSubPage(Vsr::MachineNetcard value, VsrClient::CatalogItem* entry,
                               Vsr::EntryPropertiesPtr properties, FieldFlags flags, bool isDefined, bool creating,
                               QWidget* parent = nullptr);
    ~NetworkSubPage() override;

    value_type value() const;
    QString tabTitle(int index) const override;

    static QString placeholderTitle();
    static QString placeholderText();

private:
    value_type m_value;
    MacAddressManagerWidget* m_macWidget = nullptr;
};

} // namespace Cpn

#endif // CPN_NETWORKSUBPAGE_H
