# The layers' include direction (see HACKING.md).
add_test(NAME layers.includes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_includes.sh ${CMAKE_SOURCE_DIR})
