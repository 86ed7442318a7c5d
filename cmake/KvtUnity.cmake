# Sources that compile on their own rather than in a unity batch (KVT_UNITY). Each names helpers,
# constants or types in its anonymous namespace that a neighbour in its target names too (the same
# name with another value, type or overload), or gives a type of its own a member of such a type, so
# it cannot share a translation unit with them.
set(KVT_UNITY_SKIP
  source/core/constraint/const_check_devmode.cpp
  source/core/constraint/const_condition.cpp
  source/core/constraint/const_confirm.cpp
  source/core/constraint/const_edge.cpp
  source/core/constraint/const_engine.cpp
  source/core/constraint/const_imageable_area.cpp
  source/core/constraint/const_message.cpp
  source/core/constraint/const_message_confirm.cpp
  source/core/constraint/const_size_check.cpp
  source/core/constraint/const_stamp_rules.cpp
  source/core/ddd/ddd_id_index.cpp
  source/core/ddd/ddd_index.cpp
  source/core/ddd/ddd_read.cpp
  source/core/devmode/ddm_binding.cpp
  source/core/fields/cdm_merge.cpp
  source/core/handle/select_item_info.cpp
  source/core/paper/enum_item_data.cpp
  source/core/paper/paper_match.cpp
  source/core/store/spl_module_value.cpp
  source/core/tempreg/temp_file_registry.cpp
  source/core/upgrade/printer_data_upgrade.cpp
  source/core/usersettings/user_setting_version.cpp
  source/core/zolt/job_comment.cpp
  source/core/zolt/zolt_commands.cpp
  source/core/zolt/zolt_hardcode.cpp
  source/core/zolt/zolt_header.cpp
  source/devmgmt/tessaly_option.cpp
  source/platform/addons/kvtpmc/get_data.cpp
  source/platform/engine/engine_printer.cpp
  source/platform/gdi/gdi_printer_dc.cpp
  source/platform/gdi/gdi_printer_draw.cpp
  source/platform/res/module_registry.cpp
  source/platform/spool/jobs.cpp
  source/platform/user/common_dialogs.cpp
  source/platform/user/edit.cpp
  source/platform/user/images.cpp
  source/platform/user/listbox.cpp
  source/platform/user/static_control.cpp
  source/platform/win/file.cpp
  source/platform/win/file_ops.cpp
  source/platform/win/module.cpp
  source/platform/win/path_map.cpp
  source/platform/win/profile.cpp
  source/platform/win/system.cpp
  source/win_ddm/dma_trans_edge.cpp
  source/winnt4.0/addon/monitor_registration.cpp
  source/winnt4.0/addon/zpk_attr_list.cpp
  source/winnt4.0/addon/zpk_ctrl.cpp
  source/winnt4.0/render/commands/image_commands.cpp
  source/winnt4.0/render/commands/page_storing.cpp
  source/winnt4.0/render/commands/state_commands.cpp
  source/winnt4.0/render/doc/job_control.cpp
  source/winnt4.0/render/doc/paper_records.cpp
  source/winnt4.0/render/escape/escape_entry.cpp
  source/winnt4.0/render/escape/owner_text.cpp
  source/winnt4.0/render/escape/private_escapes.cpp
  source/winnt4.0/render/geometry/poster.cpp
  source/winnt4.0/render/image/image_blt.cpp
  source/winnt4.0/render/image/image_xlate.cpp
  source/winnt4.0/render/image/merge_image.cpp
  source/winnt4.0/render/path/clip.cpp
  source/winnt4.0/render/pdev/form_select.cpp
  source/winnt4.0/render/pdev/pdev.cpp
  source/winnt4.0/render/pdev/pdev_entries.cpp
  source/winnt4.0/render/storing/page_storing.cpp
  source/winnt4.0/render/storing/storing_settings.cpp
  source/winnt4.0/render/text/text_forms.cpp
  source/winnt4.0/render/text/text_out.cpp
  source/winnt4.0/spool/colorconv/color_conv.cpp
  source/winnt4.0/spool/colorconv/color_settings_read.cpp
  source/winnt4.0/spool/colorconv/object_colors.cpp
  source/winnt4.0/spool/emit/coded_png.cpp
  source/winnt4.0/spool/emit/out_image.cpp
  source/winnt4.0/spool/frame/job_frame.cpp
  source/winnt4.0/spool/frame/timing_text.cpp
  source/winnt4.0/spool/job/spl_hidden_mark.cpp
  source/winnt4.0/spool/parse/parse_control.cpp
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
