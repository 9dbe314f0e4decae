# caprona_slice_cpp(<out-var>
#                   SUBDIR <dir>              # generated files go to <build>/generated/<dir>
#                   FILES <file.ice>...       # Slice files to compile
#                   [DEPENDS <file.ice>...])  # Slice files of other modules included
#
# Runs slice2cpp (C++98 mapping) at build time. Each header lands in
# <build>/generated/<dir>/<name>.h and is included as <dir>/<name>.h.
# The generated sources are returned in <out-var>. A module's files are
# regenerated when one of its Slice files, or one it includes, changes.
set(CAPRONA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(caprona_slice_cpp out)
  cmake_parse_arguments(ARG "" "SUBDIR" "FILES;DEPENDS" ${ARGN})
  set(outdir ${CAPRONA_GENERATED_DIR}/${ARG_SUBDIR})
  file(MAKE_DIRECTORY ${outdir})
  set(incflags -I${ICE_SLICE_DIR} -I${PROJECT_SOURCE_DIR}/qtice -I${PROJECT_SOURCE_DIR})
  set(alldeps)
  foreach(f ${ARG_FILES} ${ARG_DEPENDS})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND alldeps ${abs})
  endforeach()
  set(sources)
  foreach(ice ${ARG_FILES})
    get_filename_component(abs ${ice} ABSOLUTE)
    get_filename_component(base ${ice} NAME_WE)
    set(h ${outdir}/${base}.h)
    set(cpp ${outdir}/${base}.cpp)
    add_custom_command(
      OUTPUT ${h} ${cpp}
      COMMAND ${ICE_SLICE2CPP} ${incflags} --include-dir ${ARG_SUBDIR}
              --output-dir ${outdir} ${abs}
      DEPENDS ${alldeps} ${ICE_SLICE2CPP}
      COMMENT "slice2cpp ${ARG_SUBDIR}/${base}.ice"
      VERBATIM)
    list(APPEND sources ${cpp})
  endforeach()
  caprona_quiet_generated(${sources})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
