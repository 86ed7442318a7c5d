# The fax send page, the sender and form dialogs with their helpers and what they call beyond the
# other fax windows' sources: what a target that compiles the UI framework for the fax build
# (KVT_FAX_UI=1) adds so that the window records link.
set(KVT_FAX_UI_DIR ${CMAKE_SOURCE_DIR}/source/winnt4.0/ui/fax)
file(GLOB KVT_UI_FAX_SEND_PAGE_SOURCES CONFIGURE_DEPENDS
     ${KVT_FAX_UI_DIR}/send_page/*.cpp ${KVT_FAX_UI_DIR}/helpers/*.cpp ${KVT_FAX_UI_DIR}/recipients/*.cpp
     ${KVT_FAX_UI_DIR}/forms/*.cpp ${KVT_FAX_UI_DIR}/sender/*.cpp)
list(APPEND KVT_UI_FAX_SEND_PAGE_SOURCES ${KVT_FAX_UI_DIR}/recip_library.cpp ${KVT_FAX_UI_DIR}/button_file_fax.cpp)
