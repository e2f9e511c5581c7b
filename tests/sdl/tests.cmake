# The SDL tests start the desktop program itself to see how it fails without a display.
if(TARGET sdl_tests)
  target_compile_definitions(sdl_tests PRIVATE DROWNLIGHT_APP="$<TARGET_FILE:drownlight>")
  add_dependencies(sdl_tests drownlight)
endif()
