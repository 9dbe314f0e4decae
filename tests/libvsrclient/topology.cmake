# The topology manager's operations and events, and the entity information
# it keeps, against the local master.
vsrclient_add_test(tst_vctopologymanager SOURCES tst_vctopologymanager.cpp LIBS lmcontrol LABELS e2e)
