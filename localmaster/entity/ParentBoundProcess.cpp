#include <localmaster/entity/ParentBoundProcess.h>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace LocalMaster
{

ParentBoundProcess::ParentBoundProcess(QObject* parent) : QProcess(parent), _parentPid(getpid())
{
}

void ParentBoundProcess::setupChildProcess()
{
    // In the child, between fork and exec: async-signal-safe calls only.
    // The parent may have ended before the request took effect; the child
    // then belongs to another process already.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != _parentPid) {
        _exit(127);
    }
}

} // namespace LocalMaster
