# The administration's shared table models (users with their state filter,
# groups, API keys) and its groups and API keys pages.
if(TARGET cpnadminmodels)
  guicore_add_test(tst_gcadminmodels SOURCES tst_gcadminmodels.cpp AdminTestSupport.h
    LIBS cpnadminmodels lmcontrol LABELS gui e2e)
endif()
