# The desktop program in a real window on a private Xvfb server. Skipped (77) when Xvfb or
# xdotool is not installed.
foreach(case_name title game close replay)
  add_test(NAME xvfb.${case_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:drownlight> ${case_name}
                   $<TARGET_FILE:drownlight-sim>)
  set_tests_properties(xvfb.${case_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endforeach()
