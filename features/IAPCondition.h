#pragma once
/// What a timed product asks of the player before it is offered.
#include <cstdint>

class IAPCondition {
public:
    virtual ~IAPCondition() = default;
    virtual bool IsMet() const = 0;
};

/// The player's level is at least minLevel.
class LevelCondition final : public IAPCondition {
public:
    explicit LevelCondition(uint32_t minLevel) : _minLevel(minLevel) {}
    bool IsMet() const override;

private:
    uint32_t _minLevel;
};

/// The decoration game has reached at least chapter minChapter.
class ChapterCondition final : public IAPCondition {
public:
    explicit ChapterCondition(uint32_t minChapter) : _minChapter(minChapter) {}
    bool IsMet() const override;

private:
    uint32_t _minChapter;
};
