add_test(NAME EndToEnd.AutopilotClearsTheFirstWave COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/autopilot_run.sh $<TARGET_FILE:rotten-road>)
add_test(NAME EndToEnd.EnterPressesTheStartButton COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/keyboard_start.sh $<TARGET_FILE:rotten-road> ${CMAKE_SOURCE_DIR})
add_test(NAME EndToEnd.InstantReplayWatchesTheWaveAgain COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/instant_replay.sh $<TARGET_FILE:rotten-road> ${CMAKE_SOURCE_DIR})
