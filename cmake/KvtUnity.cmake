# Sources that compile on their own rather than in a unity batch (KVT_UNITY). Each names helpers,
# constants or types in its anonymous namespace that a neighbour in its target names too (the same
# name with another value, type or overload), or gives a type of its own a member of such a type, so
# it cannot share a translation unit with them.
set(KVT_UNITY_SKIP
  source/core/ddd/ddd_id_index.cpp
  source/core/zolt/job_comment.cpp
  tests/core/constraint/const_confirm_test.cpp
  tests/core/constraint/const_imageable_area_test.cpp
  tests/core/constraint/const_msgbox_test.cpp
  tests/core/handle/select_item_info_test.cpp
  tests/core/zolt/zolt_commands_test.cpp
  tests/core/zolt/zolt_header_test.cpp
  tests/phone/lifecycle_test.cpp
  tests/render/commands/control_commands_test.cpp
  tests/render/commands/drawing_commands_more_test.cpp
  tests/render/commands/drawing_commands_test.cpp
  tests/renderdraw/raster/crop_mark_oracle_test.cpp
  tests/renderdraw/raster/raster_oracle_test.cpp
  tests/renderjob/road/direct_image_test.cpp
  tests/renderjob/road/escape_page_test.cpp
  tests/renderjob/road/escape_test.cpp
  tests/renderjob/road/fax_job_test.cpp
  tests/renderjob/road/hidden_mark_copy_test.cpp
  tests/renderjob/road/job_info_rows_test.cpp
  tests/renderjob/road/job_records_test.cpp
  tests/renderjob/road/page_colour_escape_test.cpp
  tests/renderjob/road/private_escape_test.cpp
  tests/renderjob/road/white_pages_test.cpp
  tests/spool/addon/driver_attributes_test.cpp
  tests/spool/addon/halcyra_ready_test.cpp
  tests/spool/addon/hidden_mark_settings_test.cpp
  tests/spool/addon/monitor_registration_test.cpp
  tests/spool/image_road/image_link_road_test.cpp
  tests/spool/image_road/object_colors_test.cpp
  tests/tools/kvtui/dialog_picture_test.cpp
  tests/tools/kvtui/golden_pictures_test.cpp
  tests/tools/kvtui/layout_check_test.cpp
  tests/ui/docevent/alt_qmr_test.cpp
  tests/ui/docevent/document_start_addons_test.cpp
  tests/ui/docevent/fax_job_test.cpp
  tests/ui/document_properties_test.cpp
  tests/ui/framework/change_cycle_test.cpp
  tests/ui/framework/child_button_test.cpp
  tests/ui/framework/control_common_test.cpp
  tests/ui/framework/drv_ui_doc_test.cpp
  tests/ui/framework/labels_test.cpp
  tests/ui/framework/lifecycle_test.cpp
  tests/ui/framework/msg_slots_test.cpp
  tests/ui/framework/page_tables_test.cpp
  tests/ui/framework/test_sheet_test.cpp
  tests/ui/framework/ui_accessors_test.cpp
  tests/ui/framework/ui_font_queries_test.cpp
  tests/ui/pages/device/option_device_test.cpp
  tests/ui/pages/device/option_page_test.cpp
  tests/ui/pages/device_dialogs/comm_settings_dialogs_test.cpp
  tests/ui/pages/device_dialogs/font_subst_dialog_test.cpp
  tests/ui/pages/device_dialogs/user_paper_dialog_test.cpp
  tests/ui/pages/fax/form_dialog_test.cpp
  tests/ui/pages/fax/sender_dialog_test.cpp
  tests/ui/pages/faxlib/cover_sheet_test.cpp
  tests/ui/pages/faxlib/qvt_search_dialog_test.cpp
  tests/ui/pages/graphics/graphics_page_test.cpp
  tests/ui/pages/graphics/picture_row_test.cpp
  tests/ui/pages/printer/favourite_add_test.cpp
  tests/ui/pages/printer/favourite_combo_test.cpp
  tests/ui/pages/printer/favourite_dialog_test.cpp
  tests/ui/pages/printer/favourite_edit_test.cpp
  tests/ui/pages/printer/output_page_test.cpp
  tests/ui/sheet_prompt_test.cpp
  tools/kvtui/layout_check.cpp
  tools/resgen/picture_art.cpp
)

# Libraries compiled file by file: the kernel build's engine services are picked object by object at
# link time in place of the user-mode files they stand for; a batch would bring in its neighbours too.
set(KVT_UNITY_OFF_TARGETS kvtcorekernel)

# Applies KVT_UNITY_SKIP and KVT_UNITY_OFF_TARGETS to every target of the build, in the folder that made it.
function(kvt_apply_unity_skips)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      if(target IN_LIST KVT_UNITY_OFF_TARGETS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
      endif()
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        continue()
      endif()
      foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
        if(relative IN_LIST KVT_UNITY_SKIP)
          set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
