#pragma once
/// Base of the managers Main initialises and clears first: set-up runs once per process, Clear drops scene
/// state.
#include "frame/managers/ManagerBase.h"

class CoreManager : public ManagerBase {};
