# The open topology: plug strings and the user list on their own, and the
# whole object against the local master (first load, content, pushes,
# requests, unloading).
vsrclient_add_test(tst_vcopentopologylogic SOURCES tst_vcopentopologylogic.cpp)
vsrclient_add_test(tst_vcopentopology SOURCES tst_vcopentopology.cpp LIBS lmcontrol LABELS e2e)
