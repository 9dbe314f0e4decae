#include "NetworkPage.h"

#include "NetworkSubPage.h"
#include "SubPageContainer.h"

#include <libvsrclient/DomainEntry.h>

namespace Cpn
{

namespace
{

QString cardName(int position)
{
    return QStringLiteral("eth%1").arg(position);
}

} // namespace

NetworkPage::NetworkPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                         bool isDefined, bool creating, QWidget* parent)
    : Page(entry, std::move(properties), flags, isDefined, creating, parent)
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(entry);
    if (!domain)
        return;

    // Cards are numbered and named by their position. A card that moves
    // changes its name, which is also its key in the boot order: the boot
    // order follows it, and forgets the cards that were removed. Where the
    // list is locked, cards cannot move: they keep their keys and names, and
    // only what their tabs changed is stored.
    const bool listLocked = isLocked(0);
    auto store = [this, domain, listLocked](const QList<Vsr::MachineNetcard>& cards) {
        const Vsr::MachineNetcardMap stored = domain->netcards();
        if (listLocked) {
            const QList<Ice::Long> keys = stored.keys();
            if (keys.size() != cards.size())
                return 1;
            Vsr::MachineNetcardMap kept;
            for (int position = 0; position < cards.size(); ++position)
                kept.insert(keys.at(position), cards.at(position));
            return domain->setNetcards(kept);
        }
        QList<QString> storedNames;
        for (const Vsr::MachineNetcard& card : stored)
            storedNames << card.name;
        QList<QString> namesBefore;
        QList<QString> namesAfter;
        Vsr::MachineNetcardMap numbered;
        for (int position = 0; position < cards.size(); ++position) {
            Vsr::MachineNetcard card = cards.at(position);
            namesBefore << card.name;
            card.index = position;
            card.name = cardName(position);
            namesAfter << card.name;
            numbered.insert(position, card);
        }
        const int result = domain->setNetcards(numbered);
        if (result == 0)
            handleResult(domain->followRenamedBootDevices(storedNames, namesBefore, namesAfter), nullptr);
        return result;
    };
    addSubPageList<NetworkSubPage>([domain] { return domain->netcards().values(); }, store, 0,
                                   domainProperties->maxNetcards);
}

NetworkPage::~NetworkPage() = default;

} // namespace Cpn
