vsrclient_add_test(tst_vcliveentity SOURCES tst_vcliveentity.cpp LIBS lmcontrol LABELS e2e)
