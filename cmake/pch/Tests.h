// The engine's common headers and the test framework, which every test file parses.
#pragma once
#include "Engine.h"

#include <gtest/gtest.h>
