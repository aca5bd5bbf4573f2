# Writes the table of content/countries.h from iso-codes' ISO 3166-1 JSON: each country's
# alpha-2 code, its short name, and its common and official names where ISO gives them.
# Usage: cmake -DISO=.../iso_3166-1.json -DOUTPUT=... -P countries.cmake
file(READ "${ISO}" iso)
string(JSON count LENGTH "${iso}" "3166-1")
math(EXPR last "${count} - 1")

# A C++ string literal of `text` (UTF-8 passes as it is).
function(literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(rows "")
foreach(i RANGE ${last})
  set(fields "")
  foreach(key alpha_2 name common_name official_name)
    string(JSON value ERROR_VARIABLE missing GET "${iso}" "3166-1" ${i} ${key})
    if(missing)
      set(value "")
    endif()
    literal("${value}" quoted)
    list(APPEND fields "${quoted}")
  endforeach()
  list(JOIN fields ", " fields)
  string(APPEND rows "    {${fields}},\n")
endforeach()

set(body "// Generated from ${ISO} by cmake/countries.cmake; do not edit.\n")
string(APPEND body "#include \"content/countries.h\"\n\nnamespace content {\nnamespace {\n\n")
string(APPEND body "constexpr Country kCountries[] = {\n${rows}};\n\n}  // namespace\n\n")
string(APPEND body "std::span<const Country> Countries() { return kCountries; }\n\n")
string(APPEND body "}  // namespace content\n")
file(WRITE "${OUTPUT}.new" "${body}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
