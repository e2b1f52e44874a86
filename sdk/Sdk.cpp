/*
 * Holds the one SdkStandIns set: StandIns creates it when absent, and Reset destroys it, which
 * ends every reference handed out before.
 */
#include "sdk/Sdk.h"

#include <memory>

namespace sdk {
namespace {

std::unique_ptr<SdkStandIns>& Instance() {
    static std::unique_ptr<SdkStandIns> standIns;
    return standIns;
}

} // namespace

SdkStandIns& Sdk::StandIns() {
    auto& standIns = Instance();
    if (!standIns) standIns = std::make_unique<SdkStandIns>();
    return *standIns;
}

void Sdk::Reset() {
    Instance().reset();
}

} // namespace sdk
