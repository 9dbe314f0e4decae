# The users page, the user dialogs, the user manager window, the own-account
# dialog and the access-rights editor.
if(TARGET cpnusersmanagerwidget)
  guicore_add_test(tst_gcuserdialogs SOURCES tst_gcuserdialogs.cpp LIBS cpnusersmanagerwidget LABELS gui)
endif()
if(TARGET cpnusermanager AND TARGET cpnaccessrights)
  guicore_add_test(tst_gcusersadmine2e SOURCES tst_gcusersadmine2e.cpp AdminTestSupport.h
    LIBS cpnusermanager cpnaccessrights lmcontrol LABELS gui e2e)
endif()
