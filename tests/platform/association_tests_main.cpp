/*
 * Runs the tests against one temporary desktop, built before the first.
 */
#include <gtest/gtest.h>

#include "desktop_fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vantrel::DesktopFixture desktop;
    return RUN_ALL_TESTS();
}
