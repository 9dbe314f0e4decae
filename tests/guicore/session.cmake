guicore_add_test(tst_gctreemodel SOURCES tst_gctreemodel.cpp LABELS gui unit)
guicore_add_test(tst_gcsession SOURCES tst_gcsession.cpp LIBS lmcontrol LABELS gui e2e)
