# Installs the CMake package config (find_package(orvterrakit)) and a pkg-config file.
include(CMakePackageConfigHelpers)

install(EXPORT orvterrakitTargets NAMESPACE orvterrakit::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/orvterrakit)
configure_package_config_file(cmake/orvterrakit-config.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/orvterrakit-config.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/orvterrakit)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/orvterrakit-config-version.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvterrakit-config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/orvterrakit-config-version.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/orvterrakit)

configure_file(cmake/orvterrakit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/orvterrakit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvterrakit.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
