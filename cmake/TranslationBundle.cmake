# caprona_translation_bundle(<library> <bundle> <ts file>)
#
# Compiles the committed catalogue <ts file> with lrelease (no lupdate at
# build time) and carries it as :/translations/<ts name>.qm in the resource
# bundle <bundle>, an object library of that name. The bundle's object file
# goes on the link line of every program that links <library>, where rcc's
# static initialiser registers it when the program starts: nothing in the
# library refers to the bundle, so as a member of the static archive it
# would be left out by the linker.
function(caprona_translation_bundle library bundle ts)
  get_filename_component(ts ${ts} ABSOLUTE)
  get_filename_component(qm_name ${ts} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${bundle})
  file(MAKE_DIRECTORY ${dir})
  set_source_files_properties(${ts} PROPERTIES OUTPUT_LOCATION ${dir})
  qt5_add_translation(qm_files ${ts})

  set(qrc ${dir}/${bundle}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>
  <qresource prefix=\"/translations\">
    <file alias=\"${qm_name}.qm\">${dir}/${qm_name}.qm</file>
  </qresource>
</RCC>
")
  set(cpp ${dir}/qrc_${bundle}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND Qt5::rcc --name ${bundle} -o ${cpp} ${qrc}
    DEPENDS ${qrc} ${qm_files} Qt5::rcc
    COMMENT "Compiling the ${bundle} resource bundle"
    VERBATIM)

  add_library(${bundle} OBJECT ${cpp})
  target_link_libraries(${bundle} PRIVATE Qt5::Core)
  set_target_properties(${bundle} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  caprona_quiet_generated(${cpp})
  target_link_libraries(${library} INTERFACE ${bundle} $<TARGET_OBJECTS:${bundle}>)
endfunction()
