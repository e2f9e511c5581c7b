# The desktop program refuses recordings it cannot play before it opens a window.
add_test(NAME replay.desktop_files
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop_files.sh $<TARGET_FILE:drownlight>)
