# ZeroC Ice 3.7, C++98 mapping, as Debian ships it.
find_program(ICE_SLICE2CPP slice2cpp REQUIRED)
find_path(ICE_INCLUDE_DIR Ice/Ice.h REQUIRED)
find_path(ICE_SLICE_DIR Glacier2/Session.ice PATHS /usr/share/ice/slice /usr/share/Ice/slice REQUIRED)

foreach(lib Ice Glacier2 IceSSL)
  find_library(ICE_${lib}_LIBRARY NAMES ${lib} REQUIRED)
  if(NOT TARGET Ice::${lib})
    add_library(Ice::${lib} UNKNOWN IMPORTED)
    set_target_properties(Ice::${lib} PROPERTIES
      IMPORTED_LOCATION "${ICE_${lib}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${ICE_INCLUDE_DIR}")
  endif()
endforeach()
set_property(TARGET Ice::Ice APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads)
set_property(TARGET Ice::Glacier2 APPEND PROPERTY INTERFACE_LINK_LIBRARIES Ice::Ice)
set_property(TARGET Ice::IceSSL APPEND PROPERTY INTERFACE_LINK_LIBRARIES Ice::Ice)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Ice DEFAULT_MSG ICE_SLICE2CPP ICE_INCLUDE_DIR ICE_SLICE_DIR ICE_Ice_LIBRARY)
