#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Window tests run headless: the offscreen platform unless the caller chose
// another (a real X server for screenshots).
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
