/*
 * Picks the pages for a new entry by looking up its Slice type id in a fixed table and dropping
 * those PropertyPageFactory does not list for the entry. What is kept are meta-objects, not pages,
 * so nothing is built until a step is shown. Positions in steps() and pageAt() match, which lets
 * the step column and the page holder share one index.
 */
#include "EntryMakerPageSet.h"

#include "AddDiskPage.h"

#include <BootPage.h>
#include <DomainIsoPage.h>
#include <GeneralPage.h>
#include <HybridNetcardPage.h>
#include <KeyboardPage.h>
#include <MotherBoardPage.h>
#include <NetworkPage.h>
#include <PropertyPageFactory.h>
#include <ResourceCache.h>
#include <SwitchPage.h>
#include <TimePage.h>
#include <TopologyGatePage.h>
#include <UsbPage.h>
#include <VesloraPage.h>
#include <VideoPage.h>
#include <VlanPage.h>
#include <WifiAPPage.h>

#include <libvsrclient/Entry.h>

#include <QCoreApplication>
#include <QHash>
#include <QMetaClassInfo>

namespace Cpn
{

namespace
{

// The order within each list is the order of the steps. The keys are full Slice type ids with the
// leading "::", exactly as ice_id() returns them; a key written otherwise would never be found.
const QHash<QString, QVector<const QMetaObject*>>& pagesByType()
{
    static const QHash<QString, QVector<const QMetaObject*>> table = {
        {QStringLiteral("::Vsr::DiodeEntry"), {&GeneralPage::staticMetaObject}},
        {QStringLiteral("::Vsr::SwitchEntry"),
         {&GeneralPage::staticMetaObject, &SwitchPage::staticMetaObject, &VlanPage::staticMetaObject}},
        {QStringLiteral("::Vsr::WifiAPEntry"), {&GeneralPage::staticMetaObject, &WifiAPPage::staticMetaObject}},
        {QStringLiteral("::Vsr::HybridNetcardEntry"),
         {&GeneralPage::staticMetaObject, &HybridNetcardPage::staticMetaObject}},
        {QStringLiteral("::Vsr::TopologyGateEntry"),
         {&GeneralPage::staticMetaObject, &TopologyGatePage::staticMetaObject}},
        {QStringLiteral("::Vsr::DomainEntry"),
         {&GeneralPage::staticMetaObject, &VesloraPage::staticMetaObject, &MotherBoardPage::staticMetaObject,
          &AddDiskPage::staticMetaObject, &NetworkPage::staticMetaObject, &DomainIsoPage::staticMetaObject,
          &BootPage::staticMetaObject, &TimePage::staticMetaObject, &KeyboardPage::staticMetaObject,
          &UsbPage::staticMetaObject, &VideoPage::staticMetaObject}},
    };
    return table;
}

// Titles of the wizard's own pages, which the property pages dialog does
// not have; translated when asked for.
const QHash<QString, const char*>& titleFallbacks()
{
    // Keyed by the class name with its namespace, as className() gives it.
    static const QHash<QString, const char*> table = {
        {QStringLiteral("Cpn::AddDiskPage"), QT_TRANSLATE_NOOP("Cpn::EntryMakerPageSet", "Disks")},
    };
    return table;
}

QString classInfo(const QMetaObject* pageClass, const char* name)
{
    // indexOfClassInfo also searches the base classes, so a page without its own entry takes the
    // inherited one. It returns -1 when there is none.
    const int index = pageClass->indexOfClassInfo(name);
    return index < 0 ? QString() : QString::fromUtf8(pageClass->classInfo(index).value());
}

} // namespace

EntryMakerPageSet::EntryMakerPageSet(VsrClient::Entry* entry)
{
    const Vsr::EntryPtr data = entry->entryPtr();
    // Without a platform object the id is empty, which matches no key and leaves the set with no
    // steps.
    const QString typeId = data ? QString::fromStdString(data->ice_id()) : QString();
    for (const QMetaObject* pageClass : pagesOfType(typeId)) {
        // Blacklists are matched by whole, case-sensitive parts.
        if (PropertyPageFactory::isPageListed(pageClass, entry))
            m_pages.append(pageClass);
    }
}

int EntryMakerPageSet::count() const
{
    return m_pages.size();
}

// PageHolder relies on the null past the end: it means that the steps are done and the entry is to
// be sent. For a switch with all its pages listed, pageAt(2) is the VlanPage and pageAt(3) is
// null.
const QMetaObject* EntryMakerPageSet::pageAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

QVector<QPair<QString, QIcon>> EntryMakerPageSet::steps() const
{
    QVector<QPair<QString, QIcon>> result;
    for (const QMetaObject* pageClass : m_pages) {
        const QString className = QString::fromLatin1(pageClass->className());
        // A class that is not in the table yields a null pointer, and then an empty fallback title
        // is passed on.
        const char* fallback = titleFallbacks().value(className);
        const QString title = PropertyPageFactory::pageTitle(
            className, fallback ? QCoreApplication::translate("Cpn::EntryMakerPageSet", fallback) : QString());
        // A class without an icon gets an empty one.
        const QString icon = classInfo(pageClass, "icon");
        result.append({title, icon.isEmpty() ? QIcon() : iconFromResource(icon)});
    }
    return result;
}

QVector<const QMetaObject*> EntryMakerPageSet::pagesOfType(const QString& typeId)
{
    // An unknown id gives an empty list, not an error.
    return pagesByType().value(typeId);
}

} // namespace Cpn
