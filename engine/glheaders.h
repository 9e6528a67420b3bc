// The GL loader, GLFW and GLM, included in the one order that works (glad before GLFW, GLFW without its own GL header).
// Also brings the GLM types the engine's interfaces use into the global namespace under their short names.
#pragma once

#include <glad/gl.h>
#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>
#include <glm/glm.hpp>

using glm::dvec2;
using glm::ivec2;
using glm::mat4;
using glm::mat4x3;
using glm::vec2;
using glm::vec3;
using glm::vec4;
