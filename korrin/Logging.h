// The framework's logging categories. Every level is enabled until the
// application's filter rules say otherwise.
#ifndef KORRIN_LOGGING_H
#define KORRIN_LOGGING_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcKorrinAcl)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinApp)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinDb)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinFileTransfer)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinMaster)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinNode)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinSession)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinUsers)
Q_DECLARE_LOGGING_CATEGORY(lcKorrinUtils)
Q_DECLARE_LOGGING_CATEGORY(lcIce)

#endif
