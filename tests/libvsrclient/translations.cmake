vsrclient_add_test(tst_vctranslations SOURCES tst_vctranslations.cpp)
target_compile_definitions(tst_vctranslations PRIVATE
  VC_CATALOGUES="${PROJECT_SOURCE_DIR}/common/translations/vsrcommon_fr.ts|${PROJECT_SOURCE_DIR}/libvsrclient/translations/libvsrclient_fr.ts")
