# The administration's groups and API keys pages.
if(TARGET cpngroupsmanagerwidget AND TARGET cpnapikeysmanagerwidget)
  guicore_add_test(tst_gcadminwidgets SOURCES tst_gcadminwidgets.cpp AdminTestSupport.h
    LIBS cpngroupsmanagerwidget cpnapikeysmanagerwidget lmcontrol LABELS gui e2e)
endif()
# The API keys page of a key's owner who is not an administrator.
if(TARGET cpnapikeysmanagerwidget)
  guicore_add_test(tst_gcapikeyowner SOURCES tst_gcapikeyowner.cpp AdminTestSupport.h
    LIBS cpnapikeysmanagerwidget lmcontrol LABELS gui e2e)
endif()
