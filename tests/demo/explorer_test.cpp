// Tests of the explorer scene, driven frame by frame through the input globals, with pixels read back.
#include "explorertestsupport.h"

namespace {

TEST_F(ExplorerTest, StartShowsEarth) {
    frames(30);
    screenshot("start");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ExplorerEnvironment);
    return RUN_ALL_TESTS();
}
