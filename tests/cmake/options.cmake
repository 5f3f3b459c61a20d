add_test(NAME Options.PauseOptionsAreStored COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/pause_options.sh $<TARGET_FILE:rotten-road>)
