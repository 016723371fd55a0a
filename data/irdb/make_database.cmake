# Makes the IR code database file from the schema and the catalogue with the embedded
# Firebird engine of isql-fb. Run with cmake -P and -DISQL=... -DSOURCE_DIR=... -DOUTPUT=...
# The file is built under a temporary name and moved into place only when complete.
set(_tmp "${OUTPUT}.new")
set(_script "${OUTPUT}.sql")
file(REMOVE "${_tmp}" "${OUTPUT}")
file(WRITE "${_script}"
  "SET SQL DIALECT 3;\n"
  "CREATE DATABASE '${_tmp}' USER 'SYSDBA' PASSWORD 'plumtrace' PAGE_SIZE 4096 DEFAULT CHARACTER SET UTF8;\n"
  "INPUT '${SOURCE_DIR}/schema.sql';\n"
  "INPUT '${SOURCE_DIR}/catalogue.sql';\n"
  "COMMIT;\n")
execute_process(COMMAND "${ISQL}" -q -b -user SYSDBA -password plumtrace -i "${_script}"
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE "${_script}")
if(NOT _rc EQUAL 0 OR NOT EXISTS "${_tmp}")
  file(REMOVE "${_tmp}")
  message(FATAL_ERROR "isql-fb could not build ${OUTPUT}:\n${_out}${_err}")
endif()
file(RENAME "${_tmp}" "${OUTPUT}")
