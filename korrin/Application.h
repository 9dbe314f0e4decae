// The framework's application object: names from the configuration hash,
// translations installed, and every exception that escapes event dispatch
// handed to the framework instance.
#ifndef KORRIN_APPLICATION_H
#define KORRIN_APPLICATION_H

#include <korrin/Instance.h>

#include <QApplication>

namespace Korrin
{

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv, Instance* instance);

    bool notify(QObject* receiver, QEvent* event) override;

    // The running application object, or null when there is none or it is
    // of another class.
    static Application* instance();
};

} // namespace Korrin

// Creates the framework instance and the application object; called once,
// first thing in the process.
Korrin::Application* createApplication(int& argc, char** argv, const QHash<QString, QString>& config);

#endif
