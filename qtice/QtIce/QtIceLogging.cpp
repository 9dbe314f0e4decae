/*
 * Defines the single lcQtIce category object that the header declares.
 */
#include <QtIce/QtIceLogging.h>

Q_LOGGING_CATEGORY(lcQtIce, "qtice")
