// The yardstick of the start-up benchmark: a bare GLFW program that opens the program's window (OpenGL 3.3 core,
// 4 samples, 800x800), loads the GL functions, clears and swaps once, and prints its launch to first swapped frame.
#include <chrono>
#include <cstdlib>
#include <iostream>

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

int main() {
    // The launching script passes its own clock reading, so the figure includes loading the executable.
    const char* launch = std::getenv("LUMETRA_LAUNCH_TIME");
    const double launched = launch != nullptr ? std::atof(launch) : nowSeconds();
    if (glfwInit() == 0) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window = glfwCreateWindow(800, 800, "Lumetra", nullptr, nullptr);
    if (window == nullptr) return 1;
    glfwMakeContextCurrent(window);
    if (gladLoadGL(glfwGetProcAddress) == 0) return 1;
    glClearColor(0.0f, 0.0f, 0.01f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);   // the first swap
    glFinish();
    const double firstFrame = nowSeconds();
    std::cout << "BENCH launch to first swapped frame: " << (firstFrame - launched) * 1000.0 << " ms" << std::endl;
    glfwTerminate();
    return 0;
}
