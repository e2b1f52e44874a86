#pragma once
/// The device's vibration motor as the game calls it.
namespace sdk {

class IVibration {
public:
    virtual ~IVibration() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

} // namespace sdk
