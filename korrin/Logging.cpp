/*
 * Defines the category objects that the header declares, once for the program; a filter rule such
 * as "korrin.*.debug=false" leaves "ice" alone.
 */
#include <korrin/Logging.h>

Q_LOGGING_CATEGORY(lcKorrinAcl, "korrin.acl")
Q_LOGGING_CATEGORY(lcKorrinApp, "korrin.app")
Q_LOGGING_CATEGORY(lcKorrinDb, "korrin.db")
Q_LOGGING_CATEGORY(lcKorrinFileTransfer, "korrin.filetransfer")
Q_LOGGING_CATEGORY(lcKorrinMaster, "korrin.master")
Q_LOGGING_CATEGORY(lcKorrinNode, "korrin.node")
Q_LOGGING_CATEGORY(lcKorrinSession, "korrin.session")
Q_LOGGING_CATEGORY(lcKorrinUsers, "korrin.users")
Q_LOGGING_CATEGORY(lcKorrinUtils, "korrin.utils")
Q_LOGGING_CATEGORY(lcIce, "ice")
