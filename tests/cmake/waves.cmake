add_test(NAME Combat.Level1ParkedVehicleIsOverrun COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/combat/level1_waves.sh $<TARGET_FILE:rotten-road>)
