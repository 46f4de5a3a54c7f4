/*
 * Registers the camera folder's component types, the follower, the pan zone and the shake, under
 * their class names.
 */
#include "game/GameTypes.h"

#include "game/camera/CameraFollow1.h"
#include "game/camera/CameraMove.h"
#include "game/camera/ShakeCamera.h"
#include "platform/data/Registry.h"

namespace tr {

void registerCameraTypes(Registry& r) {
    registerType<CameraFollow1>(r, "CameraFollow1");
    registerType<CameraMove>(r, "CameraMove");
    registerType<ShakeCamera>(r, "ShakeCamera");
}

} // namespace tr
