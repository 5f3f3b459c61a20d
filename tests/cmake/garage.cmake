add_test(NAME Garage.EndToEnd COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/garage/garage_e2e.sh $<TARGET_FILE:rotten-road>)
add_test(NAME Garage.DailyEndToEnd COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/garage/daily_e2e.sh $<TARGET_FILE:rotten-road>)
add_test(NAME Garage.DailyWins COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/garage/daily_wins.sh $<TARGET_FILE:rotten-road>)
