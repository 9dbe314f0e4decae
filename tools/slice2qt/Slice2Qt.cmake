# caprona_slice_qt(<out-var>
#                  SUBDIR <dir>               # beside slice2cpp's output in <build>/generated/<dir>
#                  FILES <file.ice>...        # Slice files whose Qt binding is generated
#                  [DEPENDS <file.ice>...]    # Slice files they include
#                  [NO_PROXY <Module::Iface>...]
#                  [INCLUDES <dir>...]         # further Slice include directories
#                  [HEADERS <header>...])      # included by the generated headers,
#                                              # e.g. the stream operators of signal arguments
#
# Runs tools/slice2qt at build time. For each <name>.ice it writes
# proxies_<name>.h/.cpp (Qt proxies and call objects) and
# qiceobj_<name>.h/.cpp (servant bases), runs moc on both headers and
# compiles each moc output inside its own source file. The generated
# sources are returned in <out-var>.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CAPRONA_SLICE2QT ${CMAKE_CURRENT_LIST_DIR}/slice2qt.py)

function(caprona_slice_qt out)
  cmake_parse_arguments(ARG "" "SUBDIR" "FILES;DEPENDS;NO_PROXY;INCLUDES;HEADERS" ${ARGN})
  set(outdir ${CAPRONA_GENERATED_DIR}/${ARG_SUBDIR})
  file(MAKE_DIRECTORY ${outdir})
  set(incflags -I${ICE_SLICE_DIR} -I${PROJECT_SOURCE_DIR}/qtice -I${PROJECT_SOURCE_DIR})
  foreach(i ${ARG_INCLUDES})
    list(APPEND incflags -I${i})
  endforeach()
  set(options)
  foreach(i ${ARG_NO_PROXY})
    list(APPEND options --no-proxy ${i})
  endforeach()
  foreach(i ${ARG_HEADERS})
    list(APPEND options --header ${i})
  endforeach()
  set(alldeps)
  foreach(f ${ARG_FILES} ${ARG_DEPENDS})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND alldeps ${abs})
  endforeach()
  set(sources)
  foreach(ice ${ARG_FILES})
    get_filename_component(abs ${ice} ABSOLUTE)
    get_filename_component(base ${ice} NAME_WE)
    set(generated)
    foreach(kind proxies qiceobj)
      list(APPEND generated ${outdir}/${kind}_${base}.h ${outdir}/${kind}_${base}.cpp)
    endforeach()
    add_custom_command(
      OUTPUT ${generated}
      COMMAND Python3::Interpreter ${CAPRONA_SLICE2QT} ${incflags} --include-dir ${ARG_SUBDIR}
              --output-dir ${outdir} ${options} ${abs}
      DEPENDS ${alldeps} ${CAPRONA_SLICE2QT}
      COMMENT "slice2qt ${ARG_SUBDIR}/${base}.ice"
      VERBATIM)
    foreach(kind proxies qiceobj)
      set(h ${outdir}/${kind}_${base}.h)
      set(moc ${outdir}/moc_${kind}_${base}.cpp)
      add_custom_command(
        OUTPUT ${moc}
        COMMAND Qt5::moc -i -nn -o ${moc} ${h}
        DEPENDS ${h} Qt5::moc
        COMMENT "moc ${ARG_SUBDIR}/${kind}_${base}.h"
        VERBATIM)
      set_source_files_properties(${outdir}/${kind}_${base}.cpp PROPERTIES
        OBJECT_DEPENDS ${moc}
        SKIP_AUTOMOC ON)
      set_source_files_properties(${h} PROPERTIES SKIP_AUTOMOC ON)
      list(APPEND sources ${outdir}/${kind}_${base}.cpp)
    endforeach()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
