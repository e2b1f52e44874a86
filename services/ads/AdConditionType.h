#pragma once
/// How a list of ad conditions combines: every condition must match, or one is enough.

enum class AdConditionType : int { AllMatched = 0, AnyMatched = 1 };
