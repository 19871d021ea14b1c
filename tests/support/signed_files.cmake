# The signed-file fixtures on their own: test certificates, minimal PE files and osslsigncode signing, with the
# temporary folders they live in. The tests, the fuzz seed tool and the signature benchmark all build on them,
# so they are defined for a build with tests or benchmarks alike.
set(TAVLO_SIGNED_FILES_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(tavlo_signed_files STATIC
    ${TAVLO_SIGNED_FILES_DIR}/signature_certificates.cpp
    ${TAVLO_SIGNED_FILES_DIR}/signature_fixtures.cpp
    ${TAVLO_SIGNED_FILES_DIR}/signature_pe_writer.cpp
    ${TAVLO_SIGNED_FILES_DIR}/signature_tools.cpp
    ${TAVLO_SIGNED_FILES_DIR}/temp_folder.cpp
)
target_include_directories(tavlo_signed_files PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tavlo_signed_files PUBLIC project_options)
set_target_properties(tavlo_signed_files PROPERTIES AUTOMOC OFF)

# The fixtures are made once per test run into a cache in the build folder, keyed by the content of the code
# that makes them: a change to that code makes CMake run again and the cache is made anew.
set(TAVLO_SIGNED_FILES_INPUTS signature_certificates.cpp signature_certificates.h signature_fixtures.cpp
                              signature_fixtures.h signature_pe_writer.cpp signature_pe_writer.h)
list(TRANSFORM TAVLO_SIGNED_FILES_INPUTS PREPEND "${TAVLO_SIGNED_FILES_DIR}/")
set(TAVLO_SIGNED_FILES_KEY "")
foreach(input ${TAVLO_SIGNED_FILES_INPUTS})
    file(SHA256 ${input} input_hash)
    string(APPEND TAVLO_SIGNED_FILES_KEY ${input_hash})
endforeach()
string(SHA256 TAVLO_SIGNED_FILES_KEY "${TAVLO_SIGNED_FILES_KEY}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVLO_SIGNED_FILES_INPUTS})
target_compile_definitions(tavlo_signed_files PRIVATE
    TAVLO_SIGNED_FILES_CACHE="${CMAKE_BINARY_DIR}/signed-files" TAVLO_SIGNED_FILES_KEY="${TAVLO_SIGNED_FILES_KEY}")

# The test run's set-up step (the CTest fixture signed_files) that tests needing signed files require.
add_executable(tavlo_signed_files_prepare ${TAVLO_SIGNED_FILES_DIR}/signed_files_prepare.cpp)
target_link_libraries(tavlo_signed_files_prepare PRIVATE tavlo_signed_files)
set_target_properties(tavlo_signed_files_prepare PROPERTIES AUTOMOC OFF)
