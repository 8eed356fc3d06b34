# The spell checker's windows: the spelling dialog, the spell-check component
# that runs over a document's text area, and the scanner bound to it.
file(GLOB WRENLET_SPELL_WINDOWS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
add_library(wrenlet_spell_windows STATIC ${WRENLET_SPELL_WINDOWS_SOURCES})
target_include_directories(wrenlet_spell_windows PUBLIC ${WRENLET_SOURCE_ROOT})
target_link_libraries(wrenlet_spell_windows PUBLIC wrenlet_spell_engine wrenlet_spell_scanner wrenlet_platform)
