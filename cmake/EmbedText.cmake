# Turns a data file of the repository into a C++ source that returns its
# bytes, so the program carries the file inside it.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> -P EmbedText.cmake
# The function is declared in HEADER as `const std::string& FUNCTION();`
# in namespace qvfiscal.
file(READ "${INPUT}" hex HEX)
# Lines of 16 bytes, then each byte as 0xNN.
string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace qvfiscal {\n\n"
"const std::string& ${FUNCTION}()\n"
"{\n"
"    static const unsigned char bytes[] = {\n    ${bytes}0x00};\n"
"    static const std::string text(reinterpret_cast<const char*>(bytes), sizeof bytes - 1);\n"
"    return text;\n"
"}\n\n"
"} // namespace qvfiscal\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
