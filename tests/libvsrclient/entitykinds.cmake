vsrclient_add_test(tst_vcentitykinds SOURCES tst_vcentitykinds.cpp LIBS lmcontrol LABELS e2e)
