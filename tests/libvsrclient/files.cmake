# File transfers, the custom resource cache and ISO images.
vsrclient_add_test(tst_vcfilecache SOURCES tst_vcfilecache.cpp)
vsrclient_add_test(tst_vcfiles SOURCES tst_vcfiles.cpp LIBS lmcontrol LABELS e2e)
