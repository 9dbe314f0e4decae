#include "NetworkPage.h"

#include "NetworkSubPage.h"
#include "SubPageContainer.h"

#include <libvsrclient/DomainEntry.h>

#include <QHash>
#include <QSet>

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
    // order follows it, and forgets the cards that were removed.
    auto store = [this, domain](const QList<Vsr::MachineNetcard>& cards) {
        const Vsr::MachineNetcardMap stored = domain->netcards();
        QSet<QString> storedNames;
        for (const Vsr::MachineNetcard& card : stored)
            storedNames << card.name;
        QHash<QString, QString> renamed;
        Vsr::MachineNetcardMap numbered;
        for (int position = 0; position < cards.size(); ++position) {
            Vsr::MachineNetcard card = cards.at(position);
            if (!card.name.isEmpty())
                renamed.insert(card.name, cardName(position));
            card.index = position;
            card.name = cardName(position);
            numbered.insert(position, card);
        }
        const int result = domain->setNetcards(numbered);
        if (result != 0)
            return result;
        QList<QString> bootOrder;
        for (const QString& key : domain->bootOrder()) {
            if (!storedNames.contains(key))
                bootOrder << key;
            else if (renamed.contains(key))
                bootOrder << renamed.value(key);
        }
        handleResult(domain->setBootOrder(bootOrder), nullptr);
        return result;
    };
    addSubPageList<NetworkSubPage>([domain] { return domain->netcards().values(); }, store, 0,
                                   domainProperties->maxNetcards);
}

NetworkPage::~NetworkPage() = default;

} // namespace Cpn
