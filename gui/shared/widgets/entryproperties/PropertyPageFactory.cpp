/*
 * Decides from fixed tables which property pages a catalog item gets, and builds them through Qt's
 * meta-object system. An item is reduced to a type id, the id selects the sections, and each
 * section carries the meta-objects of its pages. A caller can then filter a page class with
 * isPageListed and pass it to createPage, which does not apply that filter itself. The functions
 * are static and share only the two tables, which do not change once built.
 */
#include "PropertyPageFactory.h"

#include "BootPage.h"
#include "DetailsPage.h"
#include "DiskPage.h"
#include "DomainIsoPage.h"
#include "GeneralPage.h"
#include "HybridNetcardPage.h"
#include "KeyboardPage.h"
#include "MotherBoardPage.h"
#include "NetworkPage.h"
#include "SwitchPage.h"
#include "TimePage.h"
#include "TopologyGatePage.h"
#include "TopologyPage.h"
#include "UsbPage.h"
#include "VesloraPage.h"
#include "VideoPage.h"
#include "VlanPage.h"
#include "WifiAPPage.h"
#include "WirePage.h"

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/Entry.h>

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaClassInfo>

#include <exception>

namespace Cpn
{

namespace
{

// Must equal the context given to each QT_TRANSLATE_NOOP here; with another context translate()
// would find no entry and return the English source text.
const char* const Context = "Cpn::PropertyPageFactory";

// Titles are kept untranslated and translated when asked for, so that they
// follow the language installed after start-up.
const char* const SystemSection = QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "System");
const char* const DevicesSection = QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "I/O Devices");
const char* const OtherSection = QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Other");

// The stored form of a Section: the title is still the untranslated literal, which sections()
// translates on each call.
struct SectionSpec
{
    const char* title;
    QList<const QMetaObject*> pages;
};

// Maps a type id to its sections; the order of the lists is the order in which sections() returns
// them. The table is a local static, so it is built on the first call and then reused. Keys carry
// the leading "::" because they are compared with what ice_id() returns. A new kind of entry needs
// a row here, or it gets no sections at all.
const QHash<QString, QList<SectionSpec>>& sectionTable()
{
    static const QHash<QString, QList<SectionSpec>> table = {
        {QStringLiteral("::Vsr::DomainEntry"),
         {{SystemSection,
           {&GeneralPage::staticMetaObject, &VesloraPage::staticMetaObject, &MotherBoardPage::staticMetaObject,
            &TimePage::staticMetaObject, &BootPage::staticMetaObject}},
          {DevicesSection,
           {&DomainIsoPage::staticMetaObject, &NetworkPage::staticMetaObject, &KeyboardPage::staticMetaObject,
            &UsbPage::staticMetaObject, &VideoPage::staticMetaObject, &DiskPage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::TopologyGateEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject, &TopologyGatePage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::HybridNetcardEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject, &HybridNetcardPage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::WifiAPEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject, &WifiAPPage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::DiodeEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject}}, {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::Folder"), {{SystemSection, {&GeneralPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::TopologyEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject, &TopologyPage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::WireEntry"),
         {{SystemSection, {&GeneralPage::staticMetaObject, &WirePage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
        {QStringLiteral("::Vsr::SwitchEntry"),
         {{SystemSection,
           {&GeneralPage::staticMetaObject, &SwitchPage::staticMetaObject, &VlanPage::staticMetaObject}},
          {OtherSection, {&DetailsPage::staticMetaObject}}}},
    };
    return table;
}

// Keys are class names with their namespace, as QMetaObject::className() reports them, so
// "DiskPage" without "Cpn::" would not be found. Several classes share the title "Network", so a
// title does not identify a page class.
const QHash<QString, const char*>& titleTable()
{
    static const QHash<QString, const char*> table = {
        {QStringLiteral("Cpn::GeneralPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "General")},
        {QStringLiteral("Cpn::VesloraPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Veslora")},
        {QStringLiteral("Cpn::MotherBoardPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Motherboard")},
        {QStringLiteral("Cpn::TimePage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Date/Time")},
        {QStringLiteral("Cpn::BootPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Boot")},
        {QStringLiteral("Cpn::DomainIsoPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "CD ROMs")},
        {QStringLiteral("Cpn::NetworkPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::KeyboardPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Keyboard")},
        {QStringLiteral("Cpn::UsbPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "USB")},
        {QStringLiteral("Cpn::VideoPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Video")},
        {QStringLiteral("Cpn::DiskPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Disks")},
        {QStringLiteral("Cpn::TopologyGatePage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::HybridNetcardPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::WifiAPPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::TopologyPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Options")},
        {QStringLiteral("Cpn::WirePage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::SwitchPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Network")},
        {QStringLiteral("Cpn::VlanPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "VLAN")},
        {QStringLiteral("Cpn::DetailsPage"), QT_TRANSLATE_NOOP("Cpn::PropertyPageFactory", "Details")},
    };
    return table;
}

// Anything that is not an Entry counts as a folder, and that includes a null item, since
// qobject_cast of null is null. An entry without data gives a null string, which the table does
// not list. ice_id() names the actual class of the data, so a derived type needs its own row and
// does not inherit that of its base.
QString typeIdOf(VsrClient::CatalogItem* item)
{
    auto* entry = qobject_cast<VsrClient::Entry*>(item);
    if (!entry)
        return QStringLiteral("::Vsr::Folder");
    const Vsr::EntryPtr data = entry->entryPtr();
    return data ? QString::fromStdString(data->ice_id()) : QString();
}

} // namespace

QList<PropertyPageFactory::Section> PropertyPageFactory::sections(const QString& typeId)
{
    QList<Section> result;
    // value() returns an empty list for an unknown id, so the loop adds nothing and the result is
    // empty.
    for (const SectionSpec& spec : sectionTable().value(typeId))
        result.append({QCoreApplication::translate(Context, spec.title), spec.pages});
    return result;
}

QList<PropertyPageFactory::Section> PropertyPageFactory::sections(VsrClient::CatalogItem* item)
{
    // Null is caught here because typeIdOf would otherwise report it as a folder, and the caller
    // would get the General page for no item.
    return item ? sections(typeIdOf(item)) : QList<Section>();
}

QString PropertyPageFactory::pageTitle(const QString& className, const QString& defaultTitle)
{
    // A missing class yields a null pointer, and defaultTitle is then returned as given, without
    // translation. "Cpn::BootPage" yields "Boot" in the installed language.
    const char* title = titleTable().value(className);
    return title ? QCoreApplication::translate(Context, title) : defaultTitle;
}

bool PropertyPageFactory::isPageListed(const QMetaObject* pageClass, VsrClient::CatalogItem* item)
{
    auto* domain = qobject_cast<VsrClient::DomainEntry*>(item);
    // The lookup also covers base classes, so a page class inherits a blacklist; -1 means that
    // none is declared. Pages without one, and items that are not domains, are always listed.
    const int index = pageClass->indexOfClassInfo("domainTypeBlacklist");
    if (!domain || index < 0)
        return true;
    // The list is split at commas without trimming, and types are compared exactly: "a,b" excludes
    // a and b, but "a, b" excludes a and " b" with its blank.
    const QStringList blacklist = QString::fromUtf8(pageClass->classInfo(index).value()).split(QLatin1Char(','));
    return !blacklist.contains(domain->domainType());
}

Page* PropertyPageFactory::createPage(const QMetaObject* pageClass, VsrClient::CatalogItem* item,
                                      const Vsr::EntryPropertiesPtr& properties, FieldFlags flags, bool isDefined,
                                      bool creating, QWidget* parent)
{
    QObject* object = nullptr;
    try {
        // Qt picks the constructor at run time by the parameter types, so a page's Q_INVOKABLE
        // constructor must take these six in this order. A mismatch is not a compile error; it
        // shows only as a null result.
        object = pageClass->newInstance(Q_ARG(VsrClient::CatalogItem*, item),
                                        Q_ARG(Vsr::EntryPropertiesPtr, properties), Q_ARG(FieldFlags, flags),
                                        Q_ARG(bool, isDefined), Q_ARG(bool, creating), Q_ARG(QWidget*, parent));
    } catch (const std::exception& e) {
        // Reached when a page constructor throws, for instance over properties it cannot use.
        // Catching it here costs the caller this one page and not the whole dialog. Exceptions not
        // derived from std::exception pass through.
        qWarning("The page %s cannot be built for these properties: %s", pageClass->className(), e.what());
        return nullptr;
    }
    if (!object) {
        qWarning("The page class %s has no constructor for property pages", pageClass->className());
        return nullptr;
    }
    // The meta-object may belong to any QObject class, so the type is checked before the object is
    // handed out.
    auto* page = qobject_cast<Page*>(object);
    if (!page) {
        qWarning("The class %s is no property page", pageClass->className());
        // The object is of no use to the caller and is destroyed here; page is null at this point,
        // so the return below reports the failure.
        delete object;
    }
    return page;
}

} // namespace Cpn
