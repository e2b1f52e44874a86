/*
 * Implements the non-template helpers: tween awaits, random draws, object readouts, text patterns,
 * transform and rectangle edits, and scroll snapping. Convenience overloads convert their argument
 * and pass it to one worker, so a change to the worker reaches them as well. The random helpers
 * advance the generator shared by the game, which makes the number and order of their draws part
 * of their behaviour. The only state kept here is two text patterns, each compiled on first use.
 */
#include "frame/utilities/Extensions.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <regex>

#include "engine/async/FrameWaits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/world/Camera.h"
#include "frame/managers/Main.h"
#include "frame/managers/ScreenManager.h"
#include "ui/UIManager.h"

eng::Task<void> Extensions::ToAwaitable(eng::TweenHandle tween, eng::CancellationToken cancellationToken) {
    // A dead handle ends the await before the token is looked at, so even a cancelled token raises
    // nothing here.
    if (!tween.IsActive()) co_return;
    // Registered ahead of the wait so that a cancel stops the tween itself; the token passed to
    // WaitUntil ends only the waiting.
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
        // For an empty collection this makes the count 0, so the loop below never draws from the
        // range 0 to -1.
        count = int(size);
    }
    std::vector<bool> taken(size, false);
    // Repeated draws make the number of generator calls vary. They grow as the count nears the
    // size: taking 3 of 3 needs 1 + 1.5 + 3 = 5.5 draws on average.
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
    // The offset is added before the rotation, so it widens the box along its own axes: a
    // half-size of 2 with offset 0.5 draws within ±2.5. A negative offset shrinks the box.
    eng::Vec3 reach = AddFloat(halfSize, offset);
    float x = eng::Random::Range(-reach.x, reach.x);
    float y = eng::Random::Range(-reach.y, reach.y);
    float z = eng::Random::Range(-reach.z, reach.z);
    return centre + rotation.Rotate({x, y, z});
}

std::string Extensions::ToHex(eng::Color colour) {
    // The cast cuts the fraction off: 0.5 becomes 127.5, then 127, printed as 7F.
    auto channel = [](float v) { return int(eng::Clamp01(v) * 255.0f); };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(colour.r), channel(colour.g), channel(colour.b));
}

int Extensions::SetRandomSign(int value) {
    // Only a sign comes back, not the value with a sign. For 2 the draw must lie below 0.25, so +1
    // comes about a quarter of the time.
    return eng::Random::Value() * float(value) < 0.5f ? 1 : -1;
}

float Extensions::SetRandomSign(float value) {
    return eng::Random::Value() * value < 0.5f ? 1.0f : -1.0f;
}

double Extensions::SetRandomSign(double value) {
    return double(eng::Random::Value()) * value < 0.5 ? 1.0 : -1.0;
}

std::string Extensions::ObjectToString(const IFieldListing* parentObject, int maxDepth) {
    if (!parentObject) return "NULL";
    std::string text = "<b>" + parentObject->ObjectText() + "</b>\n\n";
    // GetFields does not limit maxDepth itself; the cap of 10 set here ends the recursion for
    // objects that refer back to themselves.
    const std::string fields = GetFields(0, std::clamp(maxDepth, 1, 10), "  ", parentObject);
    if (!fields.empty()) text += "Variables:\n" + fields;
    return text;
}

namespace {

/// A field's value as one text, as an array element lists it.
std::string ValueText(const FieldEntry& field) {
    // Nested objects and arrays are reduced to a single text and never entered, so an array
    // element's listing goes no deeper than its own fields.
    switch (field.kind) {
    case FieldEntry::Kind::Value:
        return field.text.value_or("NULL");
    case FieldEntry::Kind::Object:
        return field.object ? field.object->ObjectText() : "NULL";
    case FieldEntry::Kind::Array:
        return field.elements ? field.typeName : "NULL";
    }
    return "NULL";
}

} // namespace

// Works depth first. The recursion passes the widened lead on as the new space, so each level is
// indented four more characters.
std::string Extensions::GetFields(int depth, int maxDepth, std::string_view space,
                                  const IFieldListing* parentObject) {
    if (!parentObject) return {};
    const std::string lead(space);
    const std::string inner = lead + "    ";
    std::string text;
    for (const FieldEntry& field : parentObject->Fields()) {
        text += lead + field.name + " - ";
        if (field.kind == FieldEntry::Kind::Value) {
            text += field.text.value_or("NULL") + "\n";
        } else if (field.kind == FieldEntry::Kind::Array && field.elements) {
            text += field.typeName + "\n";
            int k = 0;
            for (const IFieldListing* element : *field.elements) {
                // Elements are numbered from 1, and a null element still takes a number, so the
                // numbers match the positions in the array.
                text += lead + " - Element " + std::to_string(++k) + "\n";
                if (!element) {
                    text += inner + "NULL\n";
                    continue;
                }
                for (const FieldEntry& part : element->Fields())
                    text += inner + part.name + " - " + ValueText(part) + "\n";
            }
        } else if (field.kind == FieldEntry::Kind::Object && field.object) {
            text += field.typeName + "\n";
            // With maxDepth 2, depth 0 passes as 1 < 2 and enters the object; at depth 1 the test
            // 2 < 2 fails and only the type's name is shown.
            if (depth + 1 < maxDepth) text += GetFields(depth + 1, maxDepth, inner, field.object);
        } else {
            // An array or object field with a null pointer fails the second half of its test and
            // ends here. An array that is present but empty prints its type's name without element
            // lines.
            text += "NULL\n";
        }
    }
    return text;
}

std::string Extensions::AddSpaces(std::string_view value) {
    // The optional space belongs to the match, so it is replaced instead of doubled. Runs of
    // capitals stay together: "myHTTPCode" gives "my HTTPCode".
    static const std::regex pattern("([a-z]) ?([A-Z])");
    return std::regex_replace(std::string(value), pattern, "$1 $2");
}

std::string Extensions::FindStringInsideBrackets(std::string_view value) {
    // The group is greedy and may itself contain brackets: "[a][b]" gives "a][b".
    static const std::regex pattern(R"(\[([^)]*)\])");
    // The match holds iterators into this string, so the copy must live until the group has been
    // read.
    std::string text(value);
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return {};
    return match[1].str();
}

eng::Vec3 Extensions::GetWorldPosition(const eng::RectTransform* rect, float worldDepth) {
    if (!rect) return {};
    ScreenManager* screen = Main::Screen();
    // The main camera is used only when there is no screen manager; a manager whose Camera() is
    // null leads to the error below.
    eng::Camera* camera = screen ? screen->Camera() : eng::Camera::Main();
    // Tested before the canvas, so without a camera even an element that needs no conversion gives
    // (0, 0, 0).
    if (!camera) {
        eng::Log::Error("[Extensions] Main camera not found!");
        return {};
    }
    const eng::Vec3 position = rect->GetTransform().Position();
    const eng::Canvas* canvas = rect->GetGameObject()->GetComponentInParent<eng::Canvas>();
    if (!canvas || canvas->GetRenderMode() != eng::RenderMode::ScreenSpaceOverlay) return position;
    // A camera at z -10 and a worldDepth of 0 give 10. The distance is taken along world z, which
    // fits a camera looking along that axis.
    const float depth = std::fabs(camera->GetTransform().Position().z - worldDepth);
    return camera->ScreenToWorldPoint({position.x, position.y, depth});
}

eng::Vec3 Extensions::GetWorldPosition(const eng::Transform* transform, float worldDepth) {
    if (!transform) return {};
    if (const auto* rect = transform->GetGameObject()->GetComponent<eng::RectTransform>())
        return GetWorldPosition(rect, worldDepth);
    return transform->Position();
}

void Extensions::SetPopupToFront(UI_Popup* popup) {
    if (UIManager* ui = Main::UI()) ui->SetPopupToFront(popup);
}

// A null transform or a negative index gives null as well, so callers can probe without testing
// first.
eng::Transform* Extensions::TryGetChild(const eng::Transform* transform, int index) {
    return transform && index >= 0 && index < transform->ChildCount() ? transform->GetChild(index) : nullptr;
}

// Returns its argument so calls can be chained, as the other transform setters with a result do;
// the pointer must not be null.
eng::Transform* Extensions::ResetLocal(eng::Transform* transform) {
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation({});
    transform->SetLocalScale({1, 1, 1});
    return transform;
}

eng::Transform* Extensions::ResetGlobal(eng::Transform* transform) {
    transform->SetPosition({0, 0, 0});
    transform->SetRotation({});
    // Position and rotation are reset in world space, but the scale is local, so a parent's scale
    // still applies.
    transform->SetLocalScale({1, 1, 1});
    return transform;
}

eng::Transform* Extensions::SetPositionX(eng::Transform* transform, float x) {
    transform->SetPosition(SetX(transform->Position(), x));
    return transform;
}

eng::Transform* Extensions::SetPositionY(eng::Transform* transform, float y) {
    transform->SetPosition(SetY(transform->Position(), y));
    return transform;
}

eng::Transform* Extensions::SetPositionZ(eng::Transform* transform, float z) {
    transform->SetPosition(SetZ(transform->Position(), z));
    return transform;
}

void Extensions::FlipX(eng::Transform* transform, bool flip) {
    const eng::Vec3 scale = transform->LocalScale();
    // Taking the absolute value first makes the call repeatable: flipping a scale of -2 leaves -2
    // and does not turn it back.
    transform->SetLocalScale({flip ? -std::fabs(scale.x) : std::fabs(scale.x), scale.y, scale.z});
}

void Extensions::FlipY(eng::Transform* transform, bool flip) {
    const eng::Vec3 scale = transform->LocalScale();
    transform->SetLocalScale({scale.x, flip ? -std::fabs(scale.y) : std::fabs(scale.y), scale.z});
}

void Extensions::SetWidth(eng::Graphic* graphic, float width) {
    eng::RectTransform* rect = graphic->GetRectTransform();
    rect->SetSizeDelta({width, rect->SizeDelta().y});
}

float Extensions::GetWidth(const eng::Graphic* graphic) {
    return GetWidth(graphic->GetRectTransform());
}

// Reads the size delta that SetWidth writes, not the width of GetRect().
float Extensions::GetWidth(const eng::RectTransform* rect) {
    return rect->SizeDelta().x;
}

eng::RectTransform* Extensions::SetAnchoredPositionX(eng::RectTransform* rect, float x) {
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    return rect;
}

eng::RectTransform* Extensions::SetAnchoredPositionY(eng::RectTransform* rect, float y) {
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    return rect;
}

eng::RectTransform* Extensions::SetAnchoredPositionX(eng::Graphic* graphic, float x) {
    return SetAnchoredPositionX(graphic->GetRectTransform(), x);
}

eng::RectTransform* Extensions::SetAnchoredPositionY(eng::Graphic* graphic, float y) {
    return SetAnchoredPositionY(graphic->GetRectTransform(), y);
}

float Extensions::GetAnchoredPositionX(const eng::Graphic* graphic) {
    return graphic->GetRectTransform()->AnchoredPosition().x;
}

eng::Graphic* Extensions::SetAlpha(eng::Graphic* graphic, float a) {
    // The float argument selects the overload that takes alpha as it is, not the integer ones that
    // divide by 255.
    graphic->SetColor(SetAlpha(graphic->GetColor(), a));
    return graphic;
}

eng::Vec3 Extensions::ToWorldPosition(eng::Vec2 vector, float z) {
    // Uses the main camera directly, unlike GetWorldPosition, which asks the screen manager first.
    eng::Camera* camera = eng::Camera::Main();
    return camera ? camera->ScreenToWorldPoint({vector.x, vector.y, z}) : eng::Vec3(vector.x, vector.y, z);
}

bool Extensions::IsTargetHigherThanViewport(const eng::ScrollRect* scroll, const eng::RectTransform* target) {
    const eng::RectTransform* viewport = scroll->Viewport();
    const eng::Vec3 local = viewport->GetTransform().InverseTransformPoint(target->GetTransform().Position());
    // In a viewport 400 high the limit is 200, so a local y of 250 counts as higher. That limit is
    // the top edge when the viewport's pivot is at its centre; the target is judged by its
    // position, not its edges.
    return local.y - 0.5f * viewport->GetRect().h > 0;
}

bool Extensions::IsTargetLowerThanViewport(const eng::ScrollRect* scroll, const eng::RectTransform* target) {
    // A target 100 high at local y -350 reaches 100 + 350 = 450, which is beyond a viewport 400
    // high.
    return target->SizeDelta().y - target->GetTransform().LocalPosition().y > scroll->Viewport()->GetRect().h;
}

void Extensions::SnapToTarget(eng::ScrollRect* scroll, eng::Vec3 targetWorldPoint, float offsetX,
                              float offsetY) {
    eng::RectTransform* content = scroll->Content();
    if (!content) return;
    const eng::RectTransform* viewport = scroll->Viewport();
    // Both points are brought into the viewport's space so that they can be subtracted. If the
    // content's anchor lies at the viewport's pivot, c.y 50 and p.y -150 set the content to 200,
    // which is 150 higher and carries the point to 0.
    const eng::Vec3 c = viewport->GetTransform().InverseTransformPoint(content->GetTransform().Position());
    const eng::Vec3 p = viewport->GetTransform().InverseTransformPoint(targetWorldPoint);
    content->SetAnchoredPosition({scroll->Horizontal() ? c.x - (p.x + offsetX) : 0.0f,
                                  scroll->Vertical() ? c.y - (p.y + offsetY) : 0.0f});
}

void Extensions::SnapTargetTop(eng::ScrollRect* scroll, const eng::RectTransform* target, float offsetX,
                               float offsetY) {
    // Aligns the target's position with the viewport's pivot, so the target lands at the top only
    // when both pivots lie on the top edges.
    SnapToTarget(scroll, target->GetTransform().Position(), offsetX, offsetY);
}

void Extensions::SnapTargetBottom(eng::ScrollRect* scroll, const eng::RectTransform* target, float offsetX,
                                  float offsetY) {
    // With a viewport 400 high and a target 100 high, the point snapped to lies 300 above the
    // target at a scale of 1, which leaves the target 300 below the viewport's pivot.
    const float raise = scroll->Viewport()->GetRect().h - target->GetRect().h;
    SnapToTarget(scroll, target->GetTransform().Position() + eng::Vec3(0, raise, 0), offsetX, offsetY);
}
