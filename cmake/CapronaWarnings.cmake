# Warnings for our own code. Generated code gets its own, quieter, flags
# through caprona_quiet_generated().
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

function(caprona_quiet_generated)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
