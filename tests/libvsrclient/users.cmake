vsrclient_add_test(tst_vcusers SOURCES tst_vcusers.cpp LIBS lmcontrol LABELS e2e)
vsrclient_add_test(tst_vcuserslogic SOURCES tst_vcuserslogic.cpp)
