/*
 * Hands the given helper back in the parameters, with success as the result, through the path a
 * slower loader would also use.
 */
#include "CapronaSessionLoader.h"

#include <korrin/SessionHelper.h>

namespace Cpn
{

CapronaSessionLoader::CapronaSessionLoader(QObject* parent)
    : QObject(parent)
{
}

CapronaSessionLoader::~CapronaSessionLoader() = default;

void CapronaSessionLoader::load(QSharedPointer<Korrin::SessionHelper> helper, bool autoDelete)
{
    _autoDelete = autoDelete;
    _completed = false;
    _parameters.sessionHelper = helper;
    _result = true;
    complete();
}

bool CapronaSessionLoader::result() const
{
    return _result;
}

bool CapronaSessionLoader::isCompleted() const
{
    return _completed;
}

CapronaSessionParameters CapronaSessionLoader::parameters() const
{
    return _parameters;
}

void CapronaSessionLoader::complete()
{
    // Set before the signal, so that a connected slot already sees isCompleted() true.
    _completed = true;
    Q_EMIT completed(_result, _parameters);
    // Deletion waits for the event loop, so result() and parameters() stay readable right after
    // load().
    if (_autoDelete)
        deleteLater();
}

} // namespace Cpn
