add_test(NAME Input.RebindForwardAndDriveWithIt COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/rebind_drive.sh $<TARGET_FILE:rotten-road>)
