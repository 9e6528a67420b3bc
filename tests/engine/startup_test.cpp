// The program as a user starts it: the console lines of a normal start under a display, and the failure without one.
// Runs the built lumetra executable from the repository root, as tools/run-explorer.sh does.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gltest.h"

extern char** environ;

namespace {

struct ProgramRun {
    std::vector<std::string> lines;
    int status = -1;   // exit status as the shell sees it
    double seconds = 0.0;
};

// Runs a command through the shell, its standard output and error read as they come. Once `enough` holds for the
// lines read so far the program is sent SIGTERM (as closing the terminal would); it is sent SIGKILL when it still
// runs after `boundSeconds`, a bound far beyond what a loaded machine needs.
ProgramRun runProgram(const std::string& command, const std::function<bool(const std::vector<std::string>&)>& enough,
                      double boundSeconds = 120.0) {
    ProgramRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string line = "exec " + command;   // the shell becomes the program, so the signal reaches it
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::string text;
    bool stopped = false, killed = false;
    char buffer[4096];
    for (;;) {
        pollfd readable{out[0], POLLIN, 0};
        if (poll(&readable, 1, 100) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof(buffer));
            if (n <= 0) break;   // the program has ended
            text.append(buffer, static_cast<size_t>(n));
        }
        if (!stopped && enough(lumetra::test::lines(text.substr(0, text.rfind('\n') + 1)))) {   // whole lines
            kill(pid, SIGTERM);
            stopped = true;
        }
        if (!killed && elapsed() > boundSeconds) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(out[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    run.seconds = elapsed();
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.lines = lumetra::test::lines(text);
    return run;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(Startup, UnderADisplayTheProgramLoadsItsResourcesAndCountsFrames) {
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (the test run starts Xvfb)";
    // The program runs until its window closes; it is stopped once it has printed two "FPS: " lines.
    const ProgramRun run = runProgram(LUMETRA_PROGRAM, [](const std::vector<std::string>& lines) {
        int fps = 0;
        for (const std::string& line : lines) fps += startsWith(line, "FPS: ");
        return fps >= 2;
    });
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
    const auto toTheEnd = [](const std::vector<std::string>&) { return false; };
    const ProgramRun run = runProgram("env -u DISPLAY -u WAYLAND_DISPLAY " LUMETRA_PROGRAM, toTheEnd);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"Failed to create GLFW window"}));
    EXPECT_EQ(run.status, 255) << "-1 as the shell sees it";
    EXPECT_GE(run.seconds, 4.9) << "the 5-second pause";
}

}  // namespace
