# Fails, listing every offence, when
#  - a file under src/shared/ names the product or the maker, or includes a product header
#    or the product's binary data;
#  - a shared folder includes a folder above it: the editor sits on the processor, which sits
#    on presets, services, parameters and xml; those four never include the processor or the
#    editor, and the processor never includes the editor.
# Run with: cmake -DSOURCE_DIR=<repo>/src -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE productSources RELATIVE "${SOURCE_DIR}/product" "${SOURCE_DIR}/product/*.h")
set(productHeaders)
foreach(path ${productSources})
    get_filename_component(name "${path}" NAME)
    list(APPEND productHeaders "${name}")
endforeach()

# Folders each shared folder may not include.
set(above_xml processor editor)
set(above_parameters processor editor)
set(above_presets processor editor)
set(above_services processor editor)
set(above_processor editor)
set(above_editor)

set(offences)
file(GLOB_RECURSE sharedFiles RELATIVE "${SOURCE_DIR}/shared" "${SOURCE_DIR}/shared/*.h" "${SOURCE_DIR}/shared/*.cpp")

foreach(file ${sharedFiles})
    file(STRINGS "${SOURCE_DIR}/shared/${file}" lines)
    string(REGEX MATCH "^[^/]+" folder "${file}")
    set(lineNumber 0)

    foreach(line IN LISTS lines)
        math(EXPR lineNumber "${lineNumber} + 1")

        if(line MATCHES "Oryn|ORYN|Morvak")
            list(APPEND offences "src/shared/${file}:${lineNumber}: names the product or maker: ${line}")
        endif()

        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            set(included "${CMAKE_MATCH_1}")
            get_filename_component(includedName "${included}" NAME)

            if(included MATCHES "^\\.\\./|(^|/)product/|BinaryData")
                list(APPEND offences "src/shared/${file}:${lineNumber}: includes outside the shared layer: ${included}")
            elseif(includedName IN_LIST productHeaders AND NOT EXISTS "${SOURCE_DIR}/shared/${included}"
                   AND NOT EXISTS "${SOURCE_DIR}/shared/${folder}/${included}")
                list(APPEND offences "src/shared/${file}:${lineNumber}: includes a product header: ${included}")
            endif()

            if(included MATCHES "^([a-z_]+)/")
                set(target "${CMAKE_MATCH_1}")
                if(DEFINED above_${folder} AND target IN_LIST above_${folder})
                    list(APPEND offences "src/shared/${file}:${lineNumber}: ${folder}/ includes ${target}/, which sits above it")
                endif()
            endif()
        endif()
    endforeach()
endforeach()

if(offences)
    list(JOIN offences "\n" text)
    message(FATAL_ERROR "Layering broken:\n${text}")
endif()

list(LENGTH sharedFiles count)
message(STATUS "${count} shared files include downward only and name no product")
