# `cmake --install`: the game and the harness in bin/, the data texts in
# share/wildkart/assets (found from bin/ wherever the prefix is, see
# content/AssetsDir.cpp), a desktop entry and an icon for the desktop's menu.
include(GNUInstallDirs)
file(RELATIVE_PATH wk_bin_to_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/wildkart/assets)
file(RELATIVE_PATH wk_bin_to_baked ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/wildkart/baked)
target_compile_definitions(wk_content PRIVATE
  WK_INSTALL_ASSETS_DIR="${CMAKE_INSTALL_FULL_DATADIR}/wildkart/assets" WK_BIN_TO_ASSETS="${wk_bin_to_assets}"
  WK_INSTALL_BAKED_DIR="${CMAKE_INSTALL_FULL_DATADIR}/wildkart/baked" WK_BIN_TO_BAKED="${wk_bin_to_baked}")
install(TARGETS wildkart wildkart-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wildkart/assets)
install(FILES ${CMAKE_BINARY_DIR}/baked/Interface.atlas ${CMAKE_BINARY_DIR}/baked/Interface-half.atlas DESTINATION ${CMAKE_INSTALL_DATADIR}/wildkart/baked)
install(DIRECTORY ${CMAKE_BINARY_DIR}/baked/music DESTINATION ${CMAKE_INSTALL_DATADIR}/wildkart/baked FILES_MATCHING PATTERN "*.levels")
install(FILES ${CMAKE_SOURCE_DIR}/dist/wildkart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/wildkart.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
