/*
 * Stores topology layouts as JSON files and converts between that JSON and the layout objects. The
 * file name comes from the entry id, and id 0 stands for a topology without an entry, which is
 * neither read nor written. The conversion functions work on a JSON object in memory, so a caller
 * reads it once, picks out options, entities and wires by key, and writes a whole new object when
 * saving. Values missing from the JSON fall back to defaults instead of failing.
 */
#include <localmaster/topology/LayoutFile.h>

#include <localmaster/core/JsonReader.h>
#include <localmaster/core/Platform.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace LocalMaster
{

namespace
{

// Reads the mode as a number and checks it against the enum's range before the cast, so a damaged
// file can't yield a value outside it. A missing value is read as 0 and goes through the same
// check.
Vsr::LabelMode labelMode(const QJsonObject& object)
{
    const int mode = object.value(QStringLiteral("labelMode")).toInt();
    return mode >= Vsr::LABELDEFAULT && mode <= Vsr::LABELHIDE ? static_cast<Vsr::LabelMode>(mode)
                                                                : Vsr::LABELDEFAULT;
}

} // namespace

// Entry 12 is stored as "12.json" in the layouts folder.
QString LayoutFile::path(Platform& platform, Ice::Long entryId)
{
    return QDir(platform.dataDirectory(QStringLiteral("layouts"))).filePath(QStringLiteral("%1.json").arg(entryId));
}

QJsonObject LayoutFile::read(Platform& platform, Ice::Long entryId)
{
    QFile file(path(platform, entryId));
    // An entry without a file is a normal case: the caller gets an empty object, from which
    // options() and the layout getters give defaults or null.
    if (entryId == 0 || !file.open(QIODevice::ReadOnly)) {
        return QJsonObject();
    }
    return JsonReader::object(file.readAll());
}

bool LayoutFile::write(Platform& platform, Ice::Long entryId, const QJsonObject& layout)
{
    if (entryId == 0) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the old layout in commit(), so a failed
    // write leaves the earlier file as it was.
    QSaveFile file(path(platform, entryId));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QJsonDocument(layout).toJson(QJsonDocument::Indented));
    // A write error before this point also makes commit() return false, which is why the result of
    // write() isn't checked.
    return file.commit();
}

void LayoutFile::remove(Platform& platform, Ice::Long entryId)
{
    // A file that doesn't exist is no error here; the result is ignored.
    QFile::remove(path(platform, entryId));
}

Vsr::TopologyLayoutOptions LayoutFile::options(const QJsonObject& layout)
{
    Vsr::TopologyLayoutOptions options;
    // The freshly made options supply the fallback, so a layout without a width keeps the type's
    // own default.
    options.width = layout.value(QStringLiteral("width")).toInt(options.width);
    options.height = layout.value(QStringLiteral("height")).toInt(options.height);
    options.backgroundColor = layout.value(QStringLiteral("backgroundColor")).toString();
    options.hasBackgroundImage = layout.value(QStringLiteral("hasBackgroundImage")).toBool();
    return options;
}

void LayoutFile::setOptions(QJsonObject* layout, const Vsr::TopologyLayoutOptions& options)
{
    layout->insert(QStringLiteral("width"), options.width);
    layout->insert(QStringLiteral("height"), options.height);
    layout->insert(QStringLiteral("backgroundColor"), options.backgroundColor);
    layout->insert(QStringLiteral("hasBackgroundImage"), options.hasBackgroundImage);
}

Vsr::EntityLayoutPtr LayoutFile::entityLayout(const QJsonObject& layout, int key, Ice::Long id)
{
    // JSON object keys are strings, so key 3 is looked up as "3". A missing "entities" object acts
    // like an empty one and gives null.
    const QJsonValue value = layout.value(QStringLiteral("entities")).toObject().value(QString::number(key));
    if (!value.isObject()) {
        return Vsr::EntityLayoutPtr();
    }
    const QJsonObject object = value.toObject();
    Vsr::EntityLayoutPtr result = new Vsr::EntityLayout;
    // The id isn't part of the stored JSON; the caller passes the live id that belongs to the key
    // in this load.
    result->id = static_cast<Ice::Int>(id);
    result->labelMode = labelMode(object);
    result->color = object.value(QStringLiteral("color")).toString();
    result->x = object.value(QStringLiteral("x")).toInt();
    result->y = object.value(QStringLiteral("y")).toInt();
    result->customColor = object.value(QStringLiteral("customColor")).toBool();
    return result;
}

Vsr::WireLayoutPtr LayoutFile::wireLayout(const QJsonObject& layout, int key, Ice::Long id)
{
    const QJsonValue value = layout.value(QStringLiteral("wires")).toObject().value(QString::number(key));
    if (!value.isObject()) {
        return Vsr::WireLayoutPtr();
    }
    const QJsonObject object = value.toObject();
    Vsr::WireLayoutPtr result = new Vsr::WireLayout;
    result->id = static_cast<Ice::Int>(id);
    result->labelMode = labelMode(object);
    result->color = object.value(QStringLiteral("color")).toString();
    result->x1 = object.value(QStringLiteral("x1")).toInt();
    result->y1 = object.value(QStringLiteral("y1")).toInt();
    result->x2 = object.value(QStringLiteral("x2")).toInt();
    result->y2 = object.value(QStringLiteral("y2")).toInt();
    result->visualLayout = object.value(QStringLiteral("visualLayout")).toInt();
    return result;
}

// Leaves out the id on purpose of the format: the key under which the caller inserts the object
// identifies it. The fields must match those read by entityLayout().
QJsonObject LayoutFile::toJson(const Vsr::EntityLayoutPtr& layout)
{
    QJsonObject object;
    object.insert(QStringLiteral("labelMode"), static_cast<int>(layout->labelMode));
    object.insert(QStringLiteral("color"), layout->color);
    object.insert(QStringLiteral("x"), layout->x);
    object.insert(QStringLiteral("y"), layout->y);
    object.insert(QStringLiteral("customColor"), layout->customColor);
    return object;
}

// Counterpart of wireLayout(); a field added to one has to be added to the other to survive saving
// and loading.
QJsonObject LayoutFile::toJson(const Vsr::WireLayoutPtr& layout)
{
    QJsonObject object;
    object.insert(QStringLiteral("labelMode"), static_cast<int>(layout->labelMode));
    object.insert(QStringLiteral("color"), layout->color);
    object.insert(QStringLiteral("x1"), layout->x1);
    object.insert(QStringLiteral("y1"), layout->y1);
    object.insert(QStringLiteral("x2"), layout->x2);
    object.insert(QStringLiteral("y2"), layout->y2);
    object.insert(QStringLiteral("visualLayout"), layout->visualLayout);
    return object;
}

} // namespace LocalMaster
