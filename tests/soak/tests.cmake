# The soak: random but valid games on the scenario runner's core with the game's invariants
# checked after every tick. The suite runs a short one; the README gives the long one.
add_executable(drownlight-soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(drownlight-soak PRIVATE drownlight_sim drownlight_warnings)
target_include_directories(drownlight-soak PRIVATE ${CMAKE_SOURCE_DIR})
add_test(NAME soak.short COMMAND drownlight-soak 100000 7)
