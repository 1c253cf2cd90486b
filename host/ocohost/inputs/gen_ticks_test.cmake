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
# A bundled session walked with settings of its own is not its committed file.
execute_process(COMMAND ${PYTHON} ${GEN} ${SESSION_DIR}/price2.toml --out ${WORK}/price2.csv
                        --per-minute 5
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(SHA256 ${WORK}/price2.csv walked)
file(SHA256 ${SESSION_DIR}/price2_ticks.csv committed)
if(NOT rc EQUAL 0 OR walked STREQUAL committed)
  message(FATAL_ERROR "--per-minute was ignored for a bundled session: ${rc} ${err}")
endif()
# A long walk of a bundled session stays on weekdays, near its open, and repeats no row; daily
# files repeat none either.
execute_process(COMMAND ${PYTHON} ${GEN} ${SESSION_DIR}/default.toml --count 30000
                        --out ${WORK}/long.csv OUTPUT_QUIET RESULT_VARIABLE rc)
execute_process(COMMAND ${PYTHON} -c [=[
import datetime, pathlib, sys
for path in sys.argv[1:]:
    rows = pathlib.Path(path).read_text().splitlines()[1:]
    days = {datetime.date.fromisoformat(r.split(",")[0]) for r in rows}
    prices = [float(r.split(",")[3]) for r in rows]
    weekend = sorted(str(d) for d in days if d.weekday() >= 5)
    near = path.endswith("long.csv") and not 49 < min(prices) <= max(prices) < 196
    if weekend or len(set(rows)) != len(rows) or near:
        sys.exit(f"{path}: weekend days {weekend}, {len(rows) - len(set(rows))} repeated rows, "
                 f"prices {min(prices)} to {max(prices)}")
]=] ${WORK}/long.csv ${WORK}/days/2024-01-02.csv ${WORK}/days/2024-01-03.csv
                RESULT_VARIABLE rc2 ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "long walk: ${rc} ${rc2} ${err}")
endif()
# The first version's walk, which the benchmarks play, stays byte for byte what it was.
execute_process(COMMAND ${PYTHON} ${GEN} ${SESSION_DIR}/default.toml --out ${WORK}/v1/ --days 5
                        --seed 7 --walk 1 OUTPUT_QUIET RESULT_VARIABLE rc)
file(SHA256 ${WORK}/v1/2024-01-08.csv v1)
if(NOT v1 STREQUAL "0455ed99a1b9e2132739687cd8b8149bdb56eea37499e2a70026bf1bd9a78005")
  message(FATAL_ERROR "--walk 1 changed: ${rc} ${v1}")
endif()
