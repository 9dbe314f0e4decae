vsrclient_add_test(tst_vccatalog SOURCES tst_vccatalog.cpp)
vsrclient_add_test(tst_vcentitycatalog SOURCES tst_vcentitycatalog.cpp LIBS lmcontrol LABELS e2e)
