# Static checks: clang-tidy with the checks of .clang-tidy over the program's sources.
add_test(NAME lint.clang-tidy
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/clang_tidy.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
# Alone: it takes every core for a minute or two, which would upset the timing tests.
set_tests_properties(lint.clang-tidy PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
