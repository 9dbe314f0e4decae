# The models of the platform's servers and of the entities defined on them.
if(TARGET cpnplatformmodels)
  guicore_add_test(tst_gcplatformmodelslogic SOURCES tst_gcplatformmodelslogic.cpp LIBS cpnplatformmodels)
  guicore_add_test(tst_gcplatformmodels SOURCES tst_gcplatformmodels.cpp LIBS cpnplatformmodels lmcontrol
    LABELS gui e2e)
endif()
