#include <localmaster/services/JobI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/JobManagerI.h>

namespace LocalMaster
{

JobI::JobI(JobManagerI* manager, Ice::Int id, const QString& title, int steps, std::function<void(bool)> done) :
    _manager(manager), _id(id), _title(title), _steps(qMax(1, steps)), _done(std::move(done))
{
}

void JobI::execute(const Ice::Current&)
{
}

Ice::Double JobI::getProgress(const Ice::Current&)
{
    return _manager->progressOf(_id);
}

bool JobI::cancel(const Ice::Current& current)
{
    // A job works for whoever asked for it, not for the client that holds
    // its id: clients follow jobs, only the platform ends them.
    if (Platform::isClientRequest(current)) {
        return false;
    }
    return _manager->cancelJob(_id);
}

bool JobI::isRunning(const Ice::Current&)
{
    return _manager->isRunning(_id);
}

void JobI::destroy(const Ice::Current& current)
{
    if (Platform::isClientRequest(current)) {
        return;
    }
    _manager->dropJob(_id);
}

Ice::Int JobI::id() const
{
    return _id;
}

QString JobI::title() const
{
    return _title;
}

bool JobI::running() const
{
    return _running;
}

Ice::Double JobI::progress() const
{
    // The last step gives exactly 1.0, which clients take as complete.
    return _step >= _steps ? 1.0 : static_cast<Ice::Double>(_step) / _steps;
}

bool JobI::advance()
{
    if (!_running) {
        return false;
    }
    ++_step;
    if (_step >= _steps) {
        _running = false;
        return true;
    }
    return false;
}

bool JobI::stop()
{
    if (!_running) {
        return false;
    }
    _running = false;
    return true;
}

std::function<void(bool)> JobI::takeDone()
{
    std::function<void(bool)> done;
    std::swap(done, _done);
    return done;
}

} // namespace LocalMaster
