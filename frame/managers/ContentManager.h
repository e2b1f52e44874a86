#pragma once
/// Base of the managers Main initialises and clears after the core ones; same contract as CoreManager.
#include "frame/managers/ManagerBase.h"

class ContentManager : public ManagerBase {};
