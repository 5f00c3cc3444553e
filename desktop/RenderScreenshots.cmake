# Renders the store's screenshots: the headless program runs SCRIPT at SIZE from NOW on a fresh
# STORAGE folder, in FOLDER, where each of SHOTS must then be.
file(REMOVE_RECURSE ${FOLDER} ${STORAGE})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(
  COMMAND ${PROGRAM} --headless --storage ${STORAGE} --size ${SIZE} --now ${NOW} --script ${SCRIPT}
  WORKING_DIRECTORY ${FOLDER}
  OUTPUT_FILE ${STORAGE}.log ERROR_FILE ${STORAGE}.log
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The screenshot script failed (${result}); the program's output is in ${STORAGE}.log")
endif()
foreach(shot IN LISTS SHOTS)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "The screenshot script did not write ${shot}")
  endif()
endforeach()
file(REMOVE_RECURSE ${STORAGE})
