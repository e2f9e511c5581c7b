# Installing for the desktop and the Debian package (dist/). The install test stages
# `cmake --install` and runs the freedesktop and AppStream validators; the package test builds the
# .deb with cpack and runs lintian; the Debian 12 test installs that package into a fresh
# debootstrap root and starts the game there under Xvfb (about two and a half minutes, most of it
# downloading; it needs root and the network, and skips without them).
add_test(NAME dist.install COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME dist.deb
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/deb_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/dist-test)
add_test(NAME dist.debian12
         COMMAND sh -c "exec ${CMAKE_CURRENT_LIST_DIR}/debian12_test.sh ${CMAKE_BINARY_DIR}/dist-test/drownlight_*.deb")
set_tests_properties(dist.install dist.deb dist.debian12 PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(dist.deb PROPERTIES FIXTURES_SETUP drownlight_deb TIMEOUT 300)
set_tests_properties(dist.debian12 PROPERTIES FIXTURES_REQUIRED drownlight_deb TIMEOUT 900)
