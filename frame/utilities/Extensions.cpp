#include "frame/utilities/Extensions.h"

#include <cmath>
#include <fmt/format.h>
#include <regex>

#include "engine/async/FrameWaits.h"

eng::Task<void> Extensions::ToAwaitable(eng::TweenHandle tween, eng::CancellationToken cancellationToken) {
    if (!tween.IsActive()) co_return;
    eng::CancellationRegistration killOnCancel = cancellationToken.Register([tween] { tween.Kill(); });
    co_await eng::WaitUntil([tween] { return !tween.IsActive(); }, cancellationToken);
}

eng::Task<void> Extensions::ToAwaitable(eng::SequenceHandle sequence,
                                        eng::CancellationToken cancellationToken) {
    return ToAwaitable(eng::TweenHandle(sequence), std::move(cancellationToken));
}

std::vector<int> Extensions::UniqueIndices(size_t size, int count) {
    std::vector<int> out;
    if (count <= 0) return out;
    if (size_t(count) > size) {
        eng::Log::ErrorF("[Extensions] {} unique indices asked of {} elements", count, size);
        count = int(size);
    }
    std::vector<bool> taken(size, false);
    while (out.size() < size_t(count)) {
        int index = eng::Random::RangeInclusive(0, int(size) - 1);
        if (taken[size_t(index)]) continue;
        taken[size_t(index)] = true;
        out.push_back(index);
    }
    return out;
}

eng::Vec3 Extensions::GetRandomPositionAroundObject(eng::Vec3 position, float minRadius, float maxRadius) {
    float radius = eng::Random::Range(minRadius, maxRadius);
    return GetRandomPositionAroundObject(position, radius);
}

eng::Vec3 Extensions::GetRandomPositionAroundObject(eng::Vec3 position, float radius) {
    float angle = float(eng::Random::RangeInclusive(0, 359));
    return {position.x + radius * std::cos(angle), position.y, position.z + radius * std::sin(angle)};
}

eng::Vec3 Extensions::GetRandomPosition(eng::Vec3 centre, eng::Vec3 halfSize) {
    float x = eng::Random::Range(-halfSize.x, halfSize.x);
    float y = eng::Random::Range(-halfSize.y, halfSize.y);
    float z = eng::Random::Range(-halfSize.z, halfSize.z);
    return centre + eng::Vec3(x, y, z);
}

eng::Vec3 Extensions::GetRandomPosition(eng::Vec3 centre, eng::Vec3 halfSize, eng::Quat rotation,
                                        float offset) {
    eng::Vec3 reach = AddFloat(halfSize, offset);
    float x = eng::Random::Range(-reach.x, reach.x);
    float y = eng::Random::Range(-reach.y, reach.y);
    float z = eng::Random::Range(-reach.z, reach.z);
    return centre + rotation.Rotate({x, y, z});
}

std::string Extensions::ToHex(eng::Color colour) {
    auto channel = [](float v) { return int(eng::Clamp01(v) * 255.0f); };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(colour.r), channel(colour.g), channel(colour.b));
}

int Extensions::SetRandomSign(int value) {
    return eng::Random::Value() * float(value) < 0.5f ? 1 : -1;
}

float Extensions::SetRandomSign(float value) {
    return eng::Random::Value() * value < 0.5f ? 1.0f : -1.0f;
}

double Extensions::SetRandomSign(double value) {
    return double(eng::Random::Value()) * value < 0.5 ? 1.0 : -1.0;
}

std::string Extensions::AddSpaces(std::string_view value) {
    static const std::regex pattern("([a-z]) ?([A-Z])");
    return std::regex_replace(std::string(value), pattern, "$1 $2");
}

std::string Extensions::FindStringInsideBrackets(std::string_view value) {
    static const std::regex pattern(R"(\[([^)]*)\])");
    std::string text(value);
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return {};
    return match[1].str();
}
