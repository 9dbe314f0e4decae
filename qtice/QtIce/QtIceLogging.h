// The bridge's logging category, "qtice".
#ifndef QTICE_QTICELOGGING_H
#define QTICE_QTICELOGGING_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcQtIce)

#endif
