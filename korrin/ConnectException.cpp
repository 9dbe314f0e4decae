/*
 * Copies and rethrows itself with its own type, so that a catch of ConnectException still matches
 * after the future has stored a clone.
 */
#include <korrin/ConnectException.h>

namespace Korrin
{

ConnectException::ConnectException(const QString& message) :
    _message(message)
{
}

ConnectException::~ConnectException() = default;

void ConnectException::raise() const
{
    throw *this;
}

ConnectException* ConnectException::clone() const
{
    return new ConnectException(*this);
}

QString ConnectException::message() const
{
    return _message;
}

} // namespace Korrin
