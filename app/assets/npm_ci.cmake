# cmake -DNPM=... -DUI_DIR=... -DWORK_DIR=... -DSTAMP=... -P npm_ci.cmake
# Mirrors the interface's sources (UI_DIR, without node_modules) into
# WORK_DIR in the build tree, and installs its npm packages there when
# package-lock.json changed since the last install (or node_modules is
# gone). The build never writes into the source tree, so a read-only
# checkout builds. STAMP moves only when the mirror or the packages
# changed, so the Vite build below is not redone for nothing.
foreach(var NPM UI_DIR WORK_DIR STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "npm_ci.cmake: ${var} is not set")
  endif()
endforeach()

# The top folder's files, src/ and public/: a node_modules left in the
# source tree by hand is never walked.
file(GLOB sources RELATIVE "${UI_DIR}" LIST_DIRECTORIES false "${UI_DIR}/*")
file(GLOB_RECURSE nested RELATIVE "${UI_DIR}" LIST_DIRECTORIES false "${UI_DIR}/src/*" "${UI_DIR}/public/*")
list(APPEND sources ${nested})
list(FILTER sources EXCLUDE REGEX "^\\.npm-ci\\.lock$")
file(GLOB mirrored RELATIVE "${WORK_DIR}" LIST_DIRECTORIES false "${WORK_DIR}/*")
file(GLOB_RECURSE nested RELATIVE "${WORK_DIR}" LIST_DIRECTORIES false "${WORK_DIR}/src/*" "${WORK_DIR}/public/*")
list(APPEND mirrored ${nested})

set(changed FALSE)
foreach(path IN LISTS mirrored)
  if(NOT path IN_LIST sources)
    file(REMOVE "${WORK_DIR}/${path}")
    set(changed TRUE)
  endif()
endforeach()
# By content: copies keep their source's times, and times can't tell an
# edit made within the same second.
foreach(path IN LISTS sources)
  set(differs TRUE)
  if(EXISTS "${WORK_DIR}/${path}")
    file(SHA256 "${UI_DIR}/${path}" source_hash)
    file(SHA256 "${WORK_DIR}/${path}" mirror_hash)
    if(source_hash STREQUAL mirror_hash)
      set(differs FALSE)
    endif()
  endif()
  if(differs)
    get_filename_component(folder "${WORK_DIR}/${path}" DIRECTORY)
    file(COPY "${UI_DIR}/${path}" DESTINATION "${folder}")
    set(changed TRUE)
  endif()
endforeach()

set(installed "${WORK_DIR}/node_modules/.quillet-npm-ci")
if(NOT EXISTS "${installed}" OR "${WORK_DIR}/package-lock.json" IS_NEWER_THAN "${installed}"
   OR "${WORK_DIR}/package.json" IS_NEWER_THAN "${installed}")
  message(STATUS "npm ci in ${WORK_DIR}")
  execute_process(
    COMMAND "${NPM}" ci --no-audit --no-fund
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR "npm ci failed (${npm_result})")
  endif()
  file(TOUCH "${installed}")
  set(changed TRUE)
endif()

if(changed OR NOT EXISTS "${STAMP}")
  file(TOUCH "${STAMP}")
endif()
