# cmake -DNPM=... -DUI_DIR=... -DSTAMP=... -P npm_ci.cmake
# Installs the interface's npm packages when package-lock.json is newer than
# the last install (or node_modules is gone), then touches STAMP, so that the
# Vite build reruns only after an install. node_modules lives in the source
# tree, shared by every build directory: a lock keeps two builds from
# installing at once.
foreach(var NPM UI_DIR STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "npm_ci.cmake: ${var} is not set")
  endif()
endforeach()

set(installed "${UI_DIR}/node_modules/.quillet-npm-ci")
file(LOCK "${UI_DIR}/.npm-ci.lock" GUARD PROCESS TIMEOUT 900 RESULT_VARIABLE lock_result)
if(NOT lock_result STREQUAL "0")
  message(FATAL_ERROR "npm_ci.cmake: cannot lock ${UI_DIR}/.npm-ci.lock: ${lock_result}")
endif()

if(NOT EXISTS "${installed}"
   OR "${UI_DIR}/package-lock.json" IS_NEWER_THAN "${installed}"
   OR "${UI_DIR}/package.json" IS_NEWER_THAN "${installed}")
  message(STATUS "npm ci in ${UI_DIR}")
  execute_process(
    COMMAND "${NPM}" ci --no-audit --no-fund
    WORKING_DIRECTORY "${UI_DIR}"
    RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR "npm ci failed (${npm_result})")
  endif()
  file(TOUCH "${installed}")
endif()

# IS_NEWER_THAN holds for equal times too, which the touches above can give.
if(NOT EXISTS "${STAMP}" OR NOT "${STAMP}" IS_NEWER_THAN "${installed}")
  file(TOUCH "${STAMP}")
endif()
