# orv_library_options(TARGET): the warnings and include paths every library target of the project uses.
function(orv_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PUBLIC
            $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvterrakit>)
    endif()
endfunction()

# orv_install_headers(SUBDIR FILES...): install public headers under include/orvterrakit/SUBDIR.
function(orv_install_headers subdir)
    install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvterrakit/${subdir})
endfunction()
