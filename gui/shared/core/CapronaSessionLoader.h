// Obtains what a GUI session is built from. It reports completion by a
// signal, so that a loader may complete later while CapronaSession::create
// waits; this one completes inside load().
#ifndef CPN_CAPRONASESSIONLOADER_H
#define CPN_CAPRONASESSIONLOADER_H

#include "CapronaSessionParameters.h"

#include <QObject>

namespace Cpn
{

class CapronaSessionLoader : public QObject
{
    Q_OBJECT

public:
    explicit CapronaSessionLoader(QObject* parent = nullptr);
    ~CapronaSessionLoader() override;

    // Stores the helper in the parameters and completes; with autoDelete
    // the loader then deletes itself later.
    void load(QSharedPointer<Korrin::SessionHelper> helper, bool autoDelete);

    bool result() const;
    bool isCompleted() const;
    CapronaSessionParameters parameters() const;

Q_SIGNALS:
    void completed(bool result, Cpn::CapronaSessionParameters parameters);

private:
    void complete();

    bool _result = false;
    bool _completed = false;
    bool _autoDelete = true;
    CapronaSessionParameters _parameters;
};

} // namespace Cpn

#endif // CPN_CAPRONASESSIONLOADER_H
