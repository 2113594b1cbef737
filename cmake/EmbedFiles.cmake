# Turns the files of a folder into one C++ source that lists them (name and
# bytes), so the program carries the whole folder inside it.
#   cmake -DFOLDER=<dir> -DPATTERN=<glob> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> -P EmbedFiles.cmake
# The function is declared in HEADER as
# `const std::vector<ArquivoEmbutido>& FUNCTION();` in namespace qvfiscal.
# Bytes are written as escaped string literals, which compilers read much
# faster than lists of numbers.
file(GLOB files RELATIVE "${FOLDER}" "${FOLDER}/${PATTERN}")
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS files)
  file(READ "${FOLDER}/${name}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  # 32 bytes (128 characters of escapes) per line.
  string(REGEX REPLACE "(................................................................................................................................)" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND arrays "const char a${index}[] =\n    \"${escaped}\";\n")
  string(APPEND entries "        {\"${name}\", std::string_view(a${index}, sizeof a${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the files of ${FOLDER} at build time; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace qvfiscal {\n\n"
"namespace {\n\n${arrays}\n} // namespace\n\n"
"const std::vector<ArquivoEmbutido>& ${FUNCTION}()\n"
"{\n"
"    static const std::vector<ArquivoEmbutido> arquivos = {\n${entries}    };\n"
"    return arquivos;\n"
"}\n\n"
"} // namespace qvfiscal\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
