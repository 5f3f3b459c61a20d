add_test(NAME Vehicles.HeadlessDemoDrives COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/vehicles/demo_drive.sh $<TARGET_FILE:rotten-road>)
