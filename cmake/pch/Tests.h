// The test program's precompiled header: the engine's, plus the test framework.
#pragma once
#include "Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
