// Which property pages a catalog item has, in which sections and in which
// order, and the title of each page class. Both tables are fixed; the page
// classes are kept as their meta-objects, from which pages are created.
#ifndef CPN_PROPERTYPAGEFACTORY_H
#define CPN_PROPERTYPAGEFACTORY_H

#include "FieldFlags.h"

#include <common/entryproperties.h>

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace VsrClient
{
class CatalogItem;
}

namespace Cpn
{

class Page;

class PropertyPageFactory : public QObject
{
    Q_OBJECT

public:
    struct Section
    {
        QString title;
        QList<const QMetaObject*> pages;
    };

    // The sections of the item's kind: the Slice type id of an entry's data,
    // "::Vsr::Folder" for any other item. An unknown kind has none.
    static QList<Section> sections(VsrClient::CatalogItem* item);
    static QList<Section> sections(const QString& typeId);
    // The registered title of a page class name, else defaultTitle.
    static QString pageTitle(const QString& className, const QString& defaultTitle = QString());
    // False when the item is a domain whose type is in the page class's
    // "domainTypeBlacklist".
    static bool isPageListed(const QMetaObject* pageClass, VsrClient::CatalogItem* item);
    // A new page of the class through its invokable constructor; null (with
    // a warning) when the class has no such constructor or the page cannot
    // be built from these properties.
    static Page* createPage(const QMetaObject* pageClass, VsrClient::CatalogItem* item,
                            const Vsr::EntryPropertiesPtr& properties, FieldFlags flags, bool isDefined,
                            bool creating, QWidget* parent);

private:
    PropertyPageFactory() = delete;
};

} // namespace Cpn

#endif // CPN_PROPERTYPAGEFACTORY_H
