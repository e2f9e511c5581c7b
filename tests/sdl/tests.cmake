# The SDL tests start the desktop program itself to see how it fails without a display, and
# both programs to read their command lines.
if(TARGET sdl_tests)
  target_compile_definitions(sdl_tests PRIVATE DROWNLIGHT_APP="$<TARGET_FILE:drownlight>"
                             DROWNLIGHT_SIM="$<TARGET_FILE:drownlight-sim>")
  add_dependencies(sdl_tests drownlight drownlight-sim)
endif()
