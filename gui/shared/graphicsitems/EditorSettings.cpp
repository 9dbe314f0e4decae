/*
 * Reads single settings through a function-local static store, created on the first call with its
 * codec set before any read.
 */
#include "EditorSettings.h"

#include <QSettings>

namespace Cpn {

QVariant editorSetting(const QString &key, const QVariant &defaultValue)
{
    static QSettings *settings = [] {
        auto *store = new QSettings;
        store->setIniCodec("UTF-8");
        return store;
    }();
    return settings->value(key, defaultValue);
}

} // namespace Cpn
