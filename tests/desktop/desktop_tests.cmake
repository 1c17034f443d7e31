# The desktop front-end's tests. Each *_test.cpp is its own executable (see smk_tests). Tests that
# need a window use SDL's off-screen driver without a display (or skip where no window opens); the
# window tests also run under a virtual X server here, where a missing window fails. One virtual
# server at a time: xvfb-run's free-display search is not safe to race.
smk_tests(desktop LIBS smk_desktop smk_content)

# Counts what a saved picture shows; the screenshot test fails on a blank one.
add_executable(picture_check tools/picture_check.cpp)
target_link_libraries(picture_check PRIVATE PkgConfig::STB)

find_program(SMK_XVFB_RUN xvfb-run)
if(SMK_XVFB_RUN AND TARGET desktop_render_test)
  set(smk_xvfb ${SMK_XVFB_RUN} -a -s "-screen 0 1920x1080x24")
  foreach(t desktop_render_test desktop_render_features_test desktop_render_quality_test desktop_render_low_cost_test
            desktop_paint_render_test
            desktop_draw_only_mesh_test
            desktop_draw_only_picture_test
            desktop_material_units_test
            desktop_ui_smooth_edges_test
            desktop_window_test
            desktop_game_scenes_render_test)
    add_test(NAME ${t}_under_xvfb COMMAND ${smk_xvfb} $<TARGET_FILE:${t}>)
    set_tests_properties(${t}_under_xvfb PROPERTIES ENVIRONMENT "SMK_REQUIRE_DISPLAY=1" TIMEOUT 300 RESOURCE_LOCK xvfb)
  endforeach()
  # The game binary itself: the drive in a window once its fade has lifted, saved to a picture
  # that must show a drawn frame (not a black, blank or single-colour one).
  add_test(NAME desktop_smokeline_screenshot_under_xvfb
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop/screenshot_of_the_drive.sh $<TARGET_FILE:smokeline>
                   $<TARGET_FILE:picture_check> ${CMAKE_CURRENT_BINARY_DIR}/smokeline_drive.png ${smk_xvfb})
  set_tests_properties(desktop_smokeline_screenshot_under_xvfb PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
  # Through the boot scene a desktop keeps the window size and mode the player asked for.
  add_test(NAME desktop_boot_keeps_the_players_window_under_xvfb
           COMMAND ${smk_xvfb} $<TARGET_FILE:smokeline> --scene Boot --frames 30 --store :memory: --windowed
                   --width 1280 --height 720)
  set_tests_properties(desktop_boot_keeps_the_players_window_under_xvfb PROPERTIES
                       PASS_REGULAR_EXPRESSION "\"width\":1280,\"height\":720" TIMEOUT 300 RESOURCE_LOCK xvfb)
  # A quality level that is not one is named in the error line, quoted as JSON quotes it.
  add_test(NAME desktop_unknown_quality_is_named_in_clean_json_under_xvfb
           COMMAND ${smk_xvfb} $<TARGET_FILE:smokeline> --quality "ultra\"max" --frames 1 --store :memory: --windowed)
  set_tests_properties(desktop_unknown_quality_is_named_in_clean_json_under_xvfb PROPERTIES
                       PASS_REGULAR_EXPRESSION "\"error\":\"no quality level 'ultra\\\\\"max'\"" TIMEOUT 300
                       RESOURCE_LOCK xvfb)
  if(SMK_SANITIZE)
    # Mesa and SDL's D-Bus helper keep allocations past exit from modules already unloaded.
    set_tests_properties(desktop_smokeline_screenshot_under_xvfb desktop_boot_keeps_the_players_window_under_xvfb
                         desktop_unknown_quality_is_named_in_clean_json_under_xvfb PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
