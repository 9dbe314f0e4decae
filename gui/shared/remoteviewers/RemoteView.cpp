/*
 * Gives console views a default unsetDisplay() that does nothing, so a subclass overrides it only
 * if needed.
 */
#include "RemoteView.h"

namespace RemoteAccess
{

RemoteView::RemoteView(QWidget* parent)
    : QWidget(parent)
{ }

RemoteView::~RemoteView() = default;

void RemoteView::unsetDisplay() { }

} // namespace RemoteAccess
