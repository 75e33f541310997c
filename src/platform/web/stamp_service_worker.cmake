# Build script: the service worker of the web folder, with each of the folder's files to keep
# and its SHA-256, and a version made from their content (the first 16 hex digits of a SHA-256
# over each file's name and SHA-256), before the worker's own text, whose comment lines the
# page's visitors need not download.
#   cmake -DFOLDER=web -DWORKER=keno_sw.js -P stamp_service_worker.cmake
# Writes FOLDER/keno_sw.js; every other file of FOLDER is kept.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files keno_sw.js)
list(SORT files)
set(digests "")
set(entries "")
foreach(name IN LISTS files)
  file(SHA256 ${FOLDER}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND entries "\n    \"${name}\": \"${digest}\",")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
string(REGEX REPLACE ",$" "" entries "${entries}")
file(READ ${WORKER} text)
string(REGEX REPLACE "(^|\n) *//[^\n]*" "" text "${text}")
file(WRITE ${FOLDER}/keno_sw.js "const kBuild = {\n  version: \"${version}\",\n  files: {${entries}\n  },\n};\n${text}")
