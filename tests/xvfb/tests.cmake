# The desktop program in a real window on a private Xvfb server, some cases also under a window
# manager (openbox). Skipped (77) when Xvfb, xdotool or openbox is not installed.
find_package(X11)
set(xvfb_cases title game close focus focus-wm game-wm signals msgbox msgbox-closed
    msgbox-closed-wm windowclose windowclose-wm xserver launches noaudio scale away away-wm keypad
    settings-portable settings-installed)
if(X11_FOUND)
  # Reads pixels back from the real windows.
  add_executable(window_pixel ${CMAKE_CURRENT_LIST_DIR}/window_pixel.c)
  target_link_libraries(window_pixel PRIVATE X11::X11)
  list(APPEND xvfb_cases nogl resize fullscreen fullscreen-wm)
endif()
foreach(case_name IN LISTS xvfb_cases)
  add_test(NAME xvfb.${case_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:drownlight> ${case_name})
  set_tests_properties(xvfb.${case_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  if(X11_FOUND)
    set_property(TEST xvfb.${case_name} APPEND PROPERTY ENVIRONMENT
                 "WINDOW_PIXEL=$<TARGET_FILE:window_pixel>")
  endif()
endforeach()

# Replays: a game played with real keys, recorded, and played back headless and in the window;
# games killed at random moments; a run ended by a signal; the first run's message box.
foreach(case_name replay crash kept signal msgbox)
  set(test_name xvfb.replay-${case_name})
  if(case_name STREQUAL replay)
    set(test_name xvfb.replay)
  endif()
  add_test(NAME ${test_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay_test.sh $<TARGET_FILE:drownlight> ${case_name}
                   $<TARGET_FILE:drownlight-sim>)
  set_tests_properties(${test_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()

# The title and options screens with the keyboard alone and with a game pad (the program's test
# pad), and the focus frame.
foreach(case_name keys pad msgbox-pad focus)
  add_test(NAME xvfb.menu-${case_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/menu_test.sh $<TARGET_FILE:drownlight> ${case_name}
                   $<TARGET_FILE:drownlight-sim>)
  set_tests_properties(xvfb.menu-${case_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  if(X11_FOUND)
    set_property(TEST xvfb.menu-${case_name} APPEND PROPERTY ENVIRONMENT
                 "WINDOW_PIXEL=$<TARGET_FILE:window_pixel>")
  endif()
endforeach()
