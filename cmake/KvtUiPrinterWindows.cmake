# What a target that compiles the UI framework for the printer build (KVT_FAX_UI=0) adds so that the
# window records link: the pages, the printer-only windows and what their handlers call.
set(KVT_UI_PRINTER_DIR ${CMAKE_SOURCE_DIR}/source/winnt4.0/ui)
file(GLOB_RECURSE KVT_UI_PRINTER_WINDOW_SOURCES CONFIGURE_DEPENDS ${KVT_UI_PRINTER_DIR}/framework/*.cpp
     ${KVT_UI_PRINTER_DIR}/pages/*.cpp ${KVT_UI_PRINTER_DIR}/printer/*.cpp)
list(APPEND KVT_UI_PRINTER_WINDOW_SOURCES ${KVT_UI_PRINTER_DIR}/docevent/form_reentry.cpp
     ${KVT_UI_PRINTER_DIR}/docevent/job_data_records.cpp ${KVT_UI_PRINTER_DIR}/docevent/doc_event_data.cpp
     ${CMAKE_SOURCE_DIR}/source/core/kernel/rendering/km_ddd_accessors.cpp)
