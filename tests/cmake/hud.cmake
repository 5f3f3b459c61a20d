add_test(NAME Hud.Level1HudAndWeapons COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hud/level_hud.sh $<TARGET_FILE:rotten-road>)
add_test(NAME Hud.WaveBriefingAndReport COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hud/wave_report.sh $<TARGET_FILE:rotten-road>)
