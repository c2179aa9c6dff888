# Writes the CTest file of one GoogleTest executable: one test for each of its
# suites (fixtures), run in one process with --gtest_filter=Suite.*, or one
# for each test where PER_TEST is on. With BOTH_BACKENDS on, each suite runs
# again on the shader backend, as SuiteOnShaders, and on the shaders as the
# browser build runs them, as SuiteOnBrowserShaders. Run after every build
# of the executable:
#   cmake -D EXE=... -D OUT=... -D LABEL=... [-D PER_TEST=ON] [-D SERIAL=ON]
#         [-D BOTH_BACKENDS=ON] -P suites.cmake
execute_process(COMMAND ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

set(names)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ][^ ]*)\\.( |$)")
    set(suite ${CMAKE_MATCH_1})
    if(NOT PER_TEST)
      list(APPEND names "${suite}")
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND PER_TEST)
    list(APPEND names "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "# Generated from ${EXE}\n")
set(backends fixed)
if(BOTH_BACKENDS)
  list(APPEND backends shader browser)
endif()
foreach(backend IN LISTS backends)
  foreach(name IN LISTS names)
    set(filter "${name}")
    if(NOT PER_TEST)
      set(filter "${name}.*")
    endif()
    set(test "${name}")
    set(environment)
    if(backend STREQUAL "shader")
      set(test "${name}OnShaders")
      set(environment " ENVIRONMENT DEMO_GL=shader")
    elseif(backend STREQUAL "browser")
      set(test "${name}OnBrowserShaders")
      set(environment " ENVIRONMENT DEMO_GL=browser")
    endif()
    string(APPEND script "add_test([==[${test}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES LABELS ${LABEL}${environment} TIMEOUT 300")
    if(SERIAL)
      string(APPEND script " RUN_SERIAL ON")
    endif()
    string(APPEND script ")\n")
  endforeach()
endforeach()
if(NOT names)
  message(FATAL_ERROR "${EXE} lists no tests")
endif()
file(WRITE "${OUT}" "${script}")
