/*
 * Holds the abstract display's constructor, which hands the parent to QObject, and destructor.
 */
#include "Display.h"

namespace RemoteAccess
{

Display::Display(QObject* parent)
    : QObject(parent)
{ }

Display::~Display() = default;

} // namespace RemoteAccess
