vsrclient_add_test(tst_vcguard SOURCES tst_vcguard.cpp)
vsrclient_add_test(tst_vchelpers SOURCES tst_vchelpers.cpp)
vsrclient_add_test(tst_vcformatting SOURCES tst_vcformatting.cpp)
vsrclient_add_test(tst_vccore SOURCES tst_vccore.cpp LIBS lmcontrol LABELS e2e)
