// A process that ends with the one that started it, however that one ends
// (exit, signal, crash): the child asks the kernel for SIGKILL when its
// parent goes, and gives up at once when its parent is already gone by
// then. The kernel ties that signal to the thread that started the child:
// start it from a thread that lives as long as the process. The child
// inherits no descriptor of its parent but its standard channels.
#pragma once

#include <QProcess>

#include <sys/types.h>

namespace LocalMaster
{

class ParentBoundProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ParentBoundProcess(QObject* parent = nullptr);

protected:
    void setupChildProcess() override;

private:
    pid_t _parentPid;
    // Read before the fork: the highest descriptor number plus one.
    long _descriptorLimit;
};

} // namespace LocalMaster
