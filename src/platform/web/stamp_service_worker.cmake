# Build script: the service worker of the web folder, with the list of the folder's files to
# keep and a version made from their content (the first 16 hex digits of a SHA-256 over each
# file's name and SHA-256), before the worker's own text.
#   cmake -DFOLDER=web -DWORKER=keno_sw.js -P stamp_service_worker.cmake
# Writes FOLDER/keno_sw.js; every other file of FOLDER is kept.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files keno_sw.js)
list(SORT files)
set(digests "")
set(names "")
foreach(name IN LISTS files)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND names "\"${name}\", ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
string(REGEX REPLACE ", $" "" names "${names}")
file(READ ${WORKER} text)
file(WRITE ${FOLDER}/keno_sw.js "const kBuild = { version: \"${version}\", files: [${names}] };\n${text}")
