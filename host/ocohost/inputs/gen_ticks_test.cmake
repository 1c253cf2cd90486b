# gen_ticks.py walks a session it has never seen into daily files, and ocohost plays them.
# cmake -DPYTHON=... -DGEN=gen_ticks.py -DOCOHOST=ocohost -DSESSION=x.toml -DWORK=dir -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${SESSION} ${WORK}/session.toml COPYONLY)
execute_process(COMMAND ${PYTHON} ${GEN} ${WORK}/session.toml --days 2 --seed 5 --per-minute 6
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_ticks failed (${rc}): ${out}${err}")
endif()
file(GLOB days ${WORK}/days/*.csv)
list(LENGTH days n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "expected two daily files, got: ${days}")
endif()
# The same settings give the same file.
file(READ ${WORK}/days/2024-01-02.csv first)
execute_process(COMMAND ${PYTHON} ${GEN} ${WORK}/session.toml --days 2 --seed 5 --per-minute 6
                OUTPUT_QUIET RESULT_VARIABLE rc)
file(READ ${WORK}/days/2024-01-02.csv again)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "the same seed gave another walk")
endif()
execute_process(COMMAND ${OCOHOST} ${WORK}/session.toml --quiet --no-progress --json ${WORK}/e.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ocohost failed (${rc}): ${out}${err}")
endif()
file(READ ${WORK}/e.json json)
string(JSON nTicks GET "${json}" ticks)
if(nTicks LESS 1000)
  message(FATAL_ERROR "only ${nTicks} ticks played")
endif()
# A bundled session walked into a folder named without its slash, and a negative seed refused.
execute_process(COMMAND ${PYTHON} ${GEN} ${SESSION_DIR}/default.toml --out ${WORK}/walked
                        --days 2 --per-minute 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB walked ${WORK}/walked/*.csv)
list(LENGTH walked n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 2)
  message(FATAL_ERROR "--out DIR: ${rc} ${out}${err}, files: ${walked}")
endif()
execute_process(COMMAND ${PYTHON} ${GEN} ${WORK}/session.toml --seed -1 --out ${WORK}/neg.csv
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--seed -1")
  message(FATAL_ERROR "--seed -1 was taken: ${rc} ${err}")
endif()
