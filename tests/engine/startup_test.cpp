// The program as a user starts it: the console lines of a normal start under a display, and the failure without one.
// Runs the built lumetra executable from the repository root, as tools/run-explorer.sh does.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>

#include "gltest.h"

namespace {

struct ProgramRun {
    std::vector<std::string> lines;
    int status = -1;   // exit status as the shell sees it
    double seconds = 0.0;
};

ProgramRun runProgram(const std::string& command) {
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::string text;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.lines = lumetra::test::lines(text);
    return run;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(Startup, UnderADisplayTheProgramLoadsItsResourcesAndCountsFrames) {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (the test run starts Xvfb)";
    // The program runs until its window closes; three seconds show its start and two "FPS: " lines.
    const ProgramRun run = runProgram("timeout -s TERM 3.5 " LUMETRA_PROGRAM);
    int textures = 0, fonts = 0, fpsLines = 0;
    for (const std::string& line : run.lines) {
        textures += line.rfind("Loaded texture res/textures/Vector Testing/Ball.png ", 0) == 0;
        fonts += line == "Loaded font res/fonts/Arial.ttf(arial) with 255 glyphs";
        if (startsWith(line, "FPS: ")) {
            ++fpsLines;
            EXPECT_GT(std::stoi(line.substr(5)), 0) << line;
        }
        EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
        EXPECT_EQ(line.find(" | "), std::string::npos) << "GL error line: " << line;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
    EXPECT_EQ(textures, 1);
    EXPECT_EQ(fonts, 1);
    EXPECT_GE(fpsLines, 2);
}

TEST(Startup, WithoutADisplayTheProgramReportsPausesAndFails) {
    const ProgramRun run = runProgram("env -u DISPLAY -u WAYLAND_DISPLAY " LUMETRA_PROGRAM);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Failed to create GLFW window"}));
    EXPECT_EQ(run.status, 255) << "-1 as the shell sees it";
    EXPECT_GE(run.seconds, 4.9) << "the 5-second pause";
}

}  // namespace
