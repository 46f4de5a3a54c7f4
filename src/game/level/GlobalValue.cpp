#include "game/level/GlobalValue.h"
