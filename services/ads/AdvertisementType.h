#pragma once
/// The ad formats the ad layer knows, shared by the facade, its providers and the analytics records.

enum class AdvertisementType : int { Unknown = 0, Banner = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4 };

/// "Unknown", "Banner", "Interstitial", "Rewarded" or "AppOpen" ("Unknown" for any other value).
const char* AdvertisementTypeName(AdvertisementType type);
