vsrclient_add_test(tst_vcsession SOURCES tst_vcsession.cpp LIBS lmcontrol LABELS e2e)
vsrclient_add_test(tst_vcsessionservices SOURCES tst_vcsessionservices.cpp LIBS lmcontrol LABELS e2e)
