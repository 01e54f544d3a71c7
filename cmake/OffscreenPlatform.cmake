# A static Qt links in only the platform plugins asked for: the tests and the benchmark also run
# offscreen.
function(iot_allow_offscreen target)
  get_target_property(qt_library_type Qt6::Gui TYPE)
  if(qt_library_type STREQUAL "STATIC_LIBRARY")
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  endif()
endfunction()
