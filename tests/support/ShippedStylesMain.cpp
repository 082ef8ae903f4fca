#include <gtest/gtest.h>

#include "support/ShippedStyles.h"

// The test main of every program that builds styles: the catalogue comes from the files,
// read when a test first needs them.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tonkura::test::InstallShippedStylesOnFirstUse();
    return RUN_ALL_TESTS();
}
