# A unit written in UTF-8 whose string literals reach the scripts in GBK. GCC turns its literals into
# GBK as it compiles; Clang reads and writes UTF-8 alone, so it compiles a GBK copy of the unit
# (iconv's), whose literals' bytes it keeps as they stand. Either way the unit compiles alone.
function(zubo_gbk_literals target source)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    cmake_path(GET source FILENAME name)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/gbk)
    add_custom_command(OUTPUT ${folder}/${name}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND iconv -f UTF-8 -t GBK -o ${folder}/${name} ${path}
                       DEPENDS ${path}
                       COMMENT "Writing ${source} in GBK")
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${folder}/${name})
    set_source_files_properties(${folder}/${name} PROPERTIES COMPILE_OPTIONS -Wno-invalid-source-encoding
                                SKIP_UNITY_BUILD_INCLUSION ON)
  else()
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fexec-charset=GBK SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
