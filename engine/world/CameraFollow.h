#pragma once
/// A follow rig: after every late update it puts its camera at the target's x and y (the camera keeps its z)
/// and gives the camera the rig's orthographic size, which game code sets (zoom).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Camera;

class CameraFollow final : public Component {
public:
    /// The camera it moves: the one set here, else the camera on its own object, else the main camera.
    Camera* GetCamera() const;
    void SetCamera(Camera* camera) { _camera = camera; }
    /// Null (or a target that died) leaves the camera where it is.
    Transform* Target() const;
    void SetTarget(Transform* target);
    /// Half the visible height the camera gets; starts at the camera's own size when first driven.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

    /// Moves every active, enabled rig's camera now; the runtime calls it at the end of the late-update
    /// phase, so targets moved in any late update are followed in the same frame.
    static void FollowAll();
    void Follow();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    WeakRef<Camera> _camera;
    WeakRef<GameObject> _target;
    float _orthographicSize = -1;
};

} // namespace eng
