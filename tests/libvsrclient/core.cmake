vsrclient_add_test(tst_vcguard SOURCES tst_vcguard.cpp)
