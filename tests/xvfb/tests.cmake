# The desktop program in a real window on a private Xvfb server, some cases also under a window
# manager (openbox). Skipped (77) when Xvfb, xdotool or openbox is not installed.
foreach(case_name title game close focus focus-wm game-wm signals msgbox windowclose
        windowclose-wm xserver launches noaudio)
  add_test(NAME xvfb.${case_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:drownlight> ${case_name})
  set_tests_properties(xvfb.${case_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
