# The shared libraries the console must not list for the dynamic loader: each is opened by the part that
# needs it, when it is first used, or not used at all, so that the start to the first window does not map
# it and what it pulls in. Keep the list here, one library a line with the part that loads it or why none
# does.
#   cmake -DREADELF=<readelf> -DPROGRAM=<executable> -P start_libraries.cmake
cmake_minimum_required(VERSION 3.25)

set(not_at_start
    libcurl.so.4       # the updater's FTP client, at its first connection
    libQt6Network.so.6 # none: the running-copy check speaks over a Unix-domain socket of its own
)

execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic ERROR_VARIABLE error
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}: ${error}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" lines "${dynamic}")
set(needed)
foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${line}")
    list(APPEND needed "${library}")
endforeach()
# Every program lists the C library: without it the output was not understood, and the check would pass
# on nothing.
if(NOT "libc.so.6" IN_LIST needed)
    message(FATAL_ERROR "no NEEDED entry of libc.so.6 in the dynamic section of ${PROGRAM}:\n${dynamic}")
endif()
set(found)
foreach(library IN LISTS not_at_start)
    if(library IN_LIST needed)
        list(APPEND found "${library}")
    endif()
endforeach()
if(found)
    list(JOIN found ", " found)
    message(FATAL_ERROR "${PROGRAM} loads at its start what it should open when first used: ${found}")
endif()
list(LENGTH needed count)
message(STATUS "${count} libraries at the start, none of: ${not_at_start}")
