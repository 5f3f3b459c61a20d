add_test(NAME Input.RebindForwardAndDriveWithIt COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/rebind_drive.sh $<TARGET_FILE:rotten-road>)
add_test(NAME Input.PhotoModeFliesInAPausedLevel COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/photo_mode.sh $<TARGET_FILE:rotten-road>)
