add_test(NAME Core.Level1Autostart COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/core/level1_autostart.sh $<TARGET_FILE:rotten-road>)
