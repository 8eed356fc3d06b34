# Qt's and GoogleTest's headers are most of the compile time. Every target
# that uses Qt reads them from one precompiled header instead of parsing them
# again in each file: wrenlet_use_qt_pch(target) for the program's libraries,
# wrenlet_use_test_pch(target) for the window tests.
option(WRENLET_PRECOMPILED_HEADERS "Share precompiled Qt headers between targets" ON)

if(WRENLET_PRECOMPILED_HEADERS)
  add_library(wrenlet_qt_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/QtPrecompiled.cpp)
  target_link_libraries(wrenlet_qt_pch PUBLIC Qt6::Widgets)
  target_precompile_headers(wrenlet_qt_pch PRIVATE <QtWidgets/QtWidgets> <string> <vector> <memory> <functional>)
  set_target_properties(wrenlet_qt_pch PROPERTIES AUTOMOC OFF)

  if(WRENLET_BUILD_TESTS)
    add_library(wrenlet_test_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/QtPrecompiled.cpp)
    # Qt's test library gives each target a definition of its own, so it stays out.
    target_link_libraries(wrenlet_test_pch PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Svg GTest::gtest GTest::gmock)
    target_precompile_headers(wrenlet_test_pch PRIVATE <QtWidgets/QtWidgets> <gtest/gtest.h>
      <string> <vector> <memory> <functional>)
    set_target_properties(wrenlet_test_pch PROPERTIES AUTOMOC OFF)
  endif()
endif()

function(wrenlet_use_qt_pch target)
  if(WRENLET_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM wrenlet_qt_pch)
  endif()
endfunction()

function(wrenlet_use_test_pch target)
  if(WRENLET_PRECOMPILED_HEADERS AND TARGET wrenlet_test_pch)
    target_precompile_headers(${target} REUSE_FROM wrenlet_test_pch)
  endif()
endfunction()
