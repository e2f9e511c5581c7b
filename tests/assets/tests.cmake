# The determinism test runs the resource generator again and compares with what was embedded.
if(TARGET assets_tests)
  add_dependencies(assets_tests drownlight-assetgen)
  target_compile_definitions(assets_tests PRIVATE
    DROWNLIGHT_ASSETGEN="$<TARGET_FILE:drownlight-assetgen>"
    DROWNLIGHT_ICON_FOLDER="${CMAKE_SOURCE_DIR}/assets/icons"
    DROWNLIGHT_FONT_FOLDER="${DROWNLIGHT_FONT_DIR}")
endif()
