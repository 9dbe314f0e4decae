vsrclient_add_test(tst_vcentries SOURCES tst_vcentries.cpp)
vsrclient_add_test(tst_vcentriese2e SOURCES tst_vcentriese2e.cpp LIBS lmcontrol LABELS e2e)
