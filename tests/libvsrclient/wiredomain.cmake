vsrclient_add_test(tst_vcwiredomain SOURCES tst_vcwiredomain.cpp LIBS lmcontrol LABELS e2e)
vsrclient_add_test(tst_vcwirelogic SOURCES tst_vcwirelogic.cpp)
