# CLI11 and nlohmann-json are headers only, so a cross build can use the build machine's copies.
# They are reached through a folder that holds them alone: the build machine's whole include
# folder would hide the target's own C library headers.
function(navisaz_header_only target header)
  string(REGEX REPLACE "/.*" "" folder "${header}")
  find_path(NAVISAZ_${folder}_INCLUDE_DIR ${header} PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT NAVISAZ_${folder}_INCLUDE_DIR)
    message(FATAL_ERROR "${header} is missing: install the build machine's package of it")
  endif()
  set(staged ${CMAKE_BINARY_DIR}/header-only)
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${NAVISAZ_${folder}_INCLUDE_DIR}/${folder} ${staged}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged})
endfunction()

if(CMAKE_CROSSCOMPILING)
  navisaz_header_only(CLI11::CLI11 CLI/CLI.hpp)
  navisaz_header_only(nlohmann_json::nlohmann_json nlohmann/json.hpp)
endif()
