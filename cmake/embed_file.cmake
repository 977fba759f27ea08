# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=NAME -P embed_file.cmake
# Writes a C++ source defining `const std::string_view quillet::NAME` over the file's bytes.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include <string_view>\n\nnamespace quillet {\nnamespace {\nconst unsigned char DATA[] = {${bytes}};\n}\nextern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}(reinterpret_cast<const char*>(DATA), sizeof DATA);\n}  // namespace quillet\n")
