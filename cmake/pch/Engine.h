// Headers that nearly every object file of the engine, the game and the program parses: built once
// per target as a precompiled header (TRAPRIDE_PCH) instead of once per object file.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
