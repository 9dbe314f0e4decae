vsrclient_add_test(tst_vckinds SOURCES tst_vckinds.cpp)
vsrclient_add_test(tst_vcentrymaker SOURCES tst_vcentrymaker.cpp LABELS e2e)
