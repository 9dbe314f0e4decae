// How a field of a property page may be edited. A field's own flags are
// always combined with the page-wide flags before they are used.
#ifndef CPN_FIELDFLAGS_H
#define CPN_FIELDFLAGS_H

namespace Cpn
{

// A set of FieldFlag bits. Page constructors spell their parameter with this
// name, so that pages can be created through their meta-object.
typedef int FieldFlags;

namespace FieldFlag
{
enum : int
{
    // A combo box gets an empty first item.
    EmptyChoice = 0x01,
    // The field stays editable while the entity is defined on a node.
    EditableWhenDefined = 0x02,
    // The field is always locked.
    ReadOnly = 0x04,
    // A combo box is editable; its first item reads "Custom" and takes free
    // text.
    CustomValue = 0x08,
    // The field is editable only while a new entry is being created.
    CreationOnly = 0x10
};
}

// The one locking rule of every field and list: flags are the field's flags
// combined with the page's.
inline bool isFieldLocked(FieldFlags flags, bool isDefined, bool creating)
{
    return (flags & FieldFlag::ReadOnly) || (!(flags & FieldFlag::EditableWhenDefined) && isDefined)
        || ((flags & FieldFlag::CreationOnly) && !creating);
}

} // namespace Cpn

#endif // CPN_FIELDFLAGS_H
