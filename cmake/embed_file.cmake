# Embeds a file's bytes in a C++ header, at build time:
#   cmake -DINPUT=file -DOUTPUT=header.h -DNAME=Identifier -P embed_file.cmake
# The header defines the bytes as a std::string_view named NAME (the file may hold any byte).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
  "// Made at build time from ${name}: do not edit.\n"
  "#pragma once\n\n#include <string_view>\n\n"
  "inline constexpr char ${NAME}Bytes[] = {\n    ${bytes}'\\0'};\n"
  "inline constexpr std::string_view ${NAME}(${NAME}Bytes, ${size});\n")
# Written only when it changed, so that what includes it is built again only then.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
