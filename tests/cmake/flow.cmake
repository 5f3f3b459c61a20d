add_test(NAME Flow.BootGarageLevelsPauseAndContinue COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/flow/game_flow.sh $<TARGET_FILE:rotten-road>)
