# The fingerprint test walks the sources.
target_compile_definitions(replay_tests PRIVATE DROWNLIGHT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The desktop program refuses recordings it cannot play, and files it cannot write, before it
# opens a window; it lists the kept games and shows the rules' fingerprint.
add_test(NAME replay.desktop_files
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop_files.sh $<TARGET_FILE:drownlight>)

# The rules' fingerprint normalises comments and formatting away, and nothing else.
add_test(NAME replay.fingerprint_normalises
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/normalise_test.cmake)
