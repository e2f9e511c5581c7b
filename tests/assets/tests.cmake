# The determinism test runs the resource generator again and compares with what was embedded;
# the desktop icons test reads the icons the generator scaled for the desktop.
if(TARGET assets_tests)
  find_package(ZLIB REQUIRED)
  add_dependencies(assets_tests drownlight-assetgen drownlight_desktop_icons)
  target_link_libraries(assets_tests PRIVATE ZLIB::ZLIB)
  target_compile_definitions(assets_tests PRIVATE
    DROWNLIGHT_ASSETGEN="$<TARGET_FILE:drownlight-assetgen>"
    DROWNLIGHT_ICON_FOLDER="${CMAKE_SOURCE_DIR}/assets/icons"
    DROWNLIGHT_FONT_FOLDER="${DROWNLIGHT_FONT_DIR}"
    DROWNLIGHT_DESKTOP_ICONS="${DROWNLIGHT_DESKTOP_ICONS}")
endif()
