# Turns a data file of the repository into a C++ source that returns its
# bytes, so the program carries the file inside it.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> [-DNAMESPACE=<name>]
#         -P EmbedText.cmake
# The function is declared in HEADER as `const std::string& FUNCTION();`
# in namespace qvfiscal, or in NAMESPACE (an empty one: the global namespace).
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE qvfiscal)
endif()
if(NAMESPACE STREQUAL "")
  set(abre "")
  set(fecha "")
else()
  set(abre "namespace ${NAMESPACE} {\n\n")
  set(fecha "\n} // namespace ${NAMESPACE}\n")
endif()
file(READ "${INPUT}" hex HEX)
# Lines of 16 bytes, then each byte as 0xNN.
string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"${abre}"
"const std::string& ${FUNCTION}()\n"
"{\n"
"    static const unsigned char bytes[] = {\n    ${bytes}0x00};\n"
"    static const std::string text(reinterpret_cast<const char*>(bytes), sizeof bytes - 1);\n"
"    return text;\n"
"}\n"
"${fecha}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
