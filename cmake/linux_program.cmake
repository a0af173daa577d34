# The Linux program, which loads the NetWeaver RFC SDK's libsapnwrfc.so when
# it runs, and the simulated library as a drop-in libsapnwrfc.so with the
# stand-in libsapucum.so that it needs, as the SDK's does.

# It loads a shared library, so glibc stays a shared library (dlopen needs
# the dynamic loader); the C++ runtime is linked in, so that a probe needs
# nothing but glibc. Sections nothing calls are left out: the C++ runtime
# built for this glibc uses its newest functions (arc4random of 2.36) in
# code the sensor never runs, and each such function would raise the oldest
# glibc the program runs on. The sanitized build needs the shared runtimes.
set(VENDRALITH_LINUX_LINK "")
if(NOT VENDRALITH_SANITIZE)
  set(VENDRALITH_LINUX_LINK -static-libstdc++ -static-libgcc -Wl,--gc-sections)
endif()

# The program target, named vendralith in folder.
function(vendralith_linux_program target folder)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/src/main.cpp)
  target_link_libraries(${target} PRIVATE vendralith_rfc_loaded_linux)
  target_link_options(${target} PRIVATE ${VENDRALITH_LINUX_LINK})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME vendralith RUNTIME_OUTPUT_DIRECTORY ${folder}
    SKIP_BUILD_RPATH ON)
endfunction()

# The exports of a .def file of the simulated sapnwrfc.dll as a linker
# version script: the same names, and nothing else of the library.
function(simrfc_version_script def_name out_var)
  set(def_file ${PROJECT_SOURCE_DIR}/simrfc/${def_name}.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  file(STRINGS ${def_file} lines REGEX "^  Rfc")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *([A-Za-z]+)=.*" "\\1" name "${line}")
    string(APPEND names "    ${name};\n")
  endforeach()
  set(script ${CMAKE_BINARY_DIR}/simrfc-version/${def_name}.map)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global:\n${names}  local: *;\n};\n")
  set(${out_var} ${script} PARENT_SCOPE)
endfunction()

# A simulated library as the file it stands in for (prefix "lib", suffix
# ".so" and, where given, a version: libicuuc.so.50), in folder. Without the
# build tree's run path, which would find the libraries it needs wherever
# the build put them: they are found where a case puts them, or not at all.
function(simrfc_so_in_folder target name folder)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY ${folder}
    SKIP_BUILD_RPATH ON)
endfunction()

# The simulated library as <folder>/libsapnwrfc.so, exporting the NetWeaver
# face only, which needs <folder>/libsapucum.so. With cases_folder, also the
# wrong ones of the loader's end-to-end cases, each in a folder of its own
# there: noinvoke/libsapnwrfc.so (no RfcInvoke), 32-bit/libsapnwrfc.so (a
# 32-bit library) and icu/libsapucum.so (needing libicuuc.so.50, which lies
# only in icuuc/, where no case takes it).
function(simrfc_linux_libraries prefix folder cases_folder)
  add_library(${prefix}_libsapucum SHARED ${PROJECT_SOURCE_DIR}/simrfc/rfcdep_posix.cpp)
  simrfc_so_in_folder(${prefix}_libsapucum sapucum ${folder})
  set(variants complete)
  if(cases_folder)
    list(APPEND variants noinvoke)
  endif()
  foreach(variant IN LISTS variants)
    set(def_name sapnwrfc-${variant})
    simrfc_version_script(${def_name} script)
    set(library ${prefix}_libsapnwrfc_${variant})
    add_library(${library} SHARED ${SIMRFC_SOURCES} ${PROJECT_SOURCE_DIR}/simrfc/rfcdep_user_posix.cpp)
    target_include_directories(${library} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/simrfc)
    target_link_libraries(${library} PRIVATE ${prefix}_libsapucum)
    target_link_options(${library} PRIVATE -Wl,--version-script=${script})
    set_property(TARGET ${library} APPEND PROPERTY LINK_DEPENDS ${script})
    if(variant STREQUAL "complete")
      simrfc_so_in_folder(${library} sapnwrfc ${folder})
    else()
      simrfc_so_in_folder(${library} sapnwrfc ${cases_folder}/${variant})
    endif()
  endforeach()
  if(NOT cases_folder)
    return()
  endif()
  add_library(${prefix}_libicuuc SHARED ${PROJECT_SOURCE_DIR}/simrfc/rfcdep_chain_end_posix.cpp)
  set_target_properties(${prefix}_libicuuc PROPERTIES SOVERSION 50)
  simrfc_so_in_folder(${prefix}_libicuuc icuuc ${cases_folder}/icuuc)
  add_library(${prefix}_libsapucum_icu SHARED ${PROJECT_SOURCE_DIR}/simrfc/rfcdep_chain_posix.cpp)
  target_link_libraries(${prefix}_libsapucum_icu PRIVATE ${prefix}_libicuuc)
  simrfc_so_in_folder(${prefix}_libsapucum_icu sapucum ${cases_folder}/icu)
  # A 32-bit library, built by the compiler for i386 without any runtime of
  # its own (which this machine need not have): all that matters of it is
  # that it is a real 32-bit ELF shared library.
  set(elf32 ${cases_folder}/32-bit/libsapnwrfc.so)
  add_custom_command(OUTPUT ${elf32}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${cases_folder}/32-bit
    COMMAND ${CMAKE_CXX_COMPILER} -m32 -shared -fPIC -nostdlib -o ${elf32}
            ${PROJECT_SOURCE_DIR}/simrfc/sapnwrfc_32_bit_posix.cpp
    DEPENDS ${PROJECT_SOURCE_DIR}/simrfc/sapnwrfc_32_bit_posix.cpp
    COMMENT "A 32-bit libsapnwrfc.so")
  add_custom_target(${prefix}_libsapnwrfc_32_bit ALL DEPENDS ${elf32})
endfunction()
