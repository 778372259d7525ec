# Script run by CTest: install, configure the consumer with find_package(orvterrakit), build, run.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run_step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "Step failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

run_step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(flags "")
if(M32)
    set(flags "-m32 -msse2 -mfpmath=sse")
endif()
if(SANITIZE)
    set(flags "${flags} -fsanitize=address,undefined")
endif()
run_step(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run_step(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

# pkg-config must describe the same install.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
    execute_process(COMMAND ${PKG_CONFIG} --libs orvterrakit RESULT_VARIABLE rc OUTPUT_VARIABLE libs)
    if(NOT rc EQUAL 0 OR NOT libs MATCHES "orvterrakit_rt_106X6")
        message(FATAL_ERROR "pkg-config does not describe orvterrakit: ${libs}")
    endif()
endif()

execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "WGS 1984 298.257223560493")
    message(FATAL_ERROR "The consumer program failed (${rc}): ${out}")
endif()
message(STATUS "consumer: ${out}")
