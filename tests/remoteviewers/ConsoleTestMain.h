// The main function of the console tests that run a SPICE worker: as the
// application does, the GLib default context belongs to a GLib thread of
// its own (Qt's event dispatcher must not run it too), and workers are moved
// into that thread.
#pragma once

#include <GlibMainLoop.h>
#include <RemoteClient.h>

#include <QApplication>
#include <QThread>
#include <QtTest>

#define CONSOLE_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_NO_GLIB", "1");                                                                                    \
        QApplication application(argc, argv);                                                                          \
        QThread* glib = Cpn::createGlibThread(&application);                                                           \
        glib->start();                                                                                                 \
        RemoteAccess::RemoteClient::setWorkerThread(glib);                                                             \
        int result = 0;                                                                                                \
        {                                                                                                              \
            TestObject test;                                                                                           \
            result = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        RemoteAccess::RemoteClient::setWorkerThread(nullptr);                                                          \
        Cpn::stopGlibThread(glib);                                                                                     \
        return result;                                                                                                 \
    }
