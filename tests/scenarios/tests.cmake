# The scenario suite: one test per tests/scenarios/*.scn. Each runs drownlight-sim on the file in
# a fresh, empty working folder (so no CFG.INI is lying about) and compares what it prints,
# byte for byte, with the .expected file beside it.
file(GLOB drownlight_scenarios CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.scn)
foreach(scenario IN LISTS drownlight_scenarios)
  get_filename_component(stem ${scenario} NAME_WE)
  add_test(NAME scenario.${stem}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:drownlight-sim> ${scenario})
endforeach()
