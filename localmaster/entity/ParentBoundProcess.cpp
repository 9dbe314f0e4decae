#include <localmaster/entity/ParentBoundProcess.h>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace LocalMaster
{

ParentBoundProcess::ParentBoundProcess(QObject* parent) :
    QProcess(parent), _parentPid(getpid()), _descriptorLimit(sysconf(_SC_OPEN_MAX))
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
    // None of the parent's descriptors (its listening sockets, its client
    // and peer connections) may live on in the child: a peer that closes a
    // connection waits for the other end to close it too, which the child
    // would never do. The child's own channels are 0, 1 and 2.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (long fd = 3; fd < _descriptorLimit; ++fd) {
            fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        }
    }
}

} // namespace LocalMaster
