/*
 * Records a frame's draw calls and redraws only the parts that differ from the frame before. Begin
 * switches between two frame buffers, Geometry and FillRect append hashed commands through Add,
 * and Resolve compares both lists and sends the result to SDL. Changes become a small set of
 * rectangles, inside which every overlapping call is replayed; if they cover too much, the whole
 * frame is drawn. Partial drawing relies on the target still holding the previous frame's pixels.
 */
#include "engine/render/IncrementalFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

/// How far ahead the comparison looks for the next call both frames share.
constexpr int LOOKAHEAD = 8;
/// Pixels added around a call's vertices: filtering and rasterisation reach a little beyond them.
constexpr int MARGIN = 2;
/// More rectangles than this are drawn as one frame.
constexpr size_t MAX_RECTS = 48;

// Multiplication carries bits only upwards, so the final shift feeds the high bits back into the
// low ones. The result depends on the order of the values.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

uint64_t MixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = Mix(h, v);
    }
    // The last 0 to 7 bytes are padded with zeros, and their count goes into the top byte, so
    // tails of different lengths made of zeros still hash differently.
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    return Mix(h, tail ^ (uint64_t(size) << 56));
}

// Rectangles that merely share an edge do not intersect. The result is written after all inputs
// are read, so out may be one of the inputs, as Add does with its bounds.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Widened before multiplying, so large rectangles do not overflow an int.
long long Area(const SDL_Rect& r) {
    return (long long)r.w * r.h;
}

/// Joins rectangles that overlap, or whose joint box wastes little, until none do.
void Merge(std::vector<SDL_Rect>& rects) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u = Union(rects[i], rects[j]);
                SDL_Rect overlap;
                bool touching = Intersect(rects[i], rects[j], overlap);
                // Joins when the common box is at most a quarter larger than both areas together.
                // Two 10x10 squares with a gap of 2 give 220 * 4 = 880 against 200 * 5 = 1000 and
                // join; with a gap of 6, 1040 is too much.
                if (touching || Area(u) * 4 <= (Area(rects[i]) + Area(rects[j])) * 5) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    // The search restarts after each join, because the grown box may now reach
                    // rectangles already passed over. Each join removes one rectangle, so the loop
                    // ends.
                    joined = true;
                    break;
                }
            }
    }
}

} // namespace

void IncrementalFrame::Begin(SDL_Color clear, int width, int height) {
    // The frame just recorded becomes the previous one, and the older buffer is reused for the new
    // one.
    _current ^= 1;
    Frame& f = _frames[_current];
    f.commands.clear();
    f.vertices.clear();
    f.indices.clear();
    f.clear = clear;
    f.width = width;
    f.height = height;
    _recording = true;
}

void IncrementalFrame::Add(Command c, const SDL_Rect* clip) {
    Frame& f = _frames[_current];
    c.clipped = clip != nullptr;
    c.clip = clip ? *clip : SDL_Rect{};
    SDL_Rect screen{0, 0, f.width, f.height};
    // A call with nothing visible is dropped. Its vertices may stay in the buffers, but no command
    // refers to them.
    if (!Intersect(c.bounds, screen, c.bounds)) return;
    if (clip && !Intersect(c.bounds, *clip, c.bounds)) return;
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, uint64_t(c.kind) | uint64_t(c.clipped) << 8);
    h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(c.texture)));
    if (clip) h = MixBytes(h, clip, sizeof(SDL_Rect));
    if (c.kind == Kind::Geometry) {
        // Only the contents are hashed, not the offsets into the buffers, so a call still matches
        // when earlier calls grew or shrank. The texture counts by its address, not by its pixels.
        h = MixBytes(h, f.vertices.data() + c.firstVertex, c.vertexCount * sizeof(SDL_Vertex));
        h = MixBytes(h, f.indices.data() + c.firstIndex, c.indexCount * sizeof(int));
    } else {
        h = MixBytes(h, &c.fill, sizeof(SDL_FRect));
        h = MixBytes(h, &c.color, sizeof(SDL_Color));
    }
    c.hash = h;
    f.commands.push_back(c);
}

void IncrementalFrame::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, const SDL_Rect* clip) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Frame& f = _frames[_current];
    Command c{};
    c.kind = Kind::Geometry;
    c.texture = texture;
    // Stored as offsets, not pointers, because appending later calls can move the buffers.
    c.firstVertex = uint32_t(f.vertices.size());
    c.vertexCount = uint32_t(vertexCount);
    c.firstIndex = uint32_t(f.indices.size());
    c.indexCount = uint32_t(indexCount);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    // Rounded outwards before the margin is added: x from 10.5 to 20.2 becomes 8 to 23, a width of
    // 15.
    int bx0 = int(std::floor(std::max(x0, -1e6f))) - MARGIN,
        by0 = int(std::floor(std::max(y0, -1e6f))) - MARGIN;
    int bx1 = int(std::ceil(std::min(x1, 1e6f))) + MARGIN, by1 = int(std::ceil(std::min(y1, 1e6f))) + MARGIN;
    c.bounds = {bx0, by0, bx1 - bx0, by1 - by0};
    f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
    f.indices.insert(f.indices.end(), indices, indices + indexCount);
    Add(c, clip);
}

void IncrementalFrame::FillRect(const SDL_FRect& rect, SDL_Color color, const SDL_Rect* clip) {
    Command c{};
    c.kind = Kind::Fill;
    c.fill = rect;
    c.color = color;
    int x0 = int(std::floor(rect.x)) - MARGIN, y0 = int(std::floor(rect.y)) - MARGIN;
    int x1 = int(std::ceil(rect.x + rect.w)) + MARGIN, y1 = int(std::ceil(rect.y + rect.h)) + MARGIN;
    c.bounds = {x0, y0, x1 - x0, y1 - y0};
    Add(c, clip);
}

// Collects the rectangles that must be redrawn. False means that redrawing everything is the
// better choice, and rects is then of no use; true with no rectangles means both frames are the
// same.
bool IncrementalFrame::Differences(std::vector<SDL_Rect>& rects) const {
    const Frame& now = _frames[_current];
    const Frame& before = _frames[_current ^ 1];
    const std::vector<Command>& a = before.commands;
    const std::vector<Command>& b = now.commands;
    const long long limit = (long long)(FULL_SHARE * double(now.width) * double(now.height));
    long long area = 0;
    // Overlapping calls are counted more than once here, so this running area can exceed what is
    // really covered.
    auto dirty = [&](const Command& c) {
        rects.push_back(c.bounds);
        area += Area(c.bounds);
    };
    // Walks both lists in step; where they part, the nearest call both share again is found within the
    // lookahead, and every call skipped on either side marks its rectangle. Pixels outside every marked
    // rectangle are touched by the same calls in the same order in both frames, so they are unchanged.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (area > limit || rects.size() > 4 * MAX_RECTS) return false;
        if (a[i].hash == b[j].hash) {
            ++i;
            ++j;
            continue;
        }
        bool found = false;
        // k is the total number of calls skipped on both sides, so the smallest gap is found
        // first. If one call was inserted, k = 1 with skipA = 0 matches a[i] to b[j + 1], and only
        // the inserted call is marked.
        for (int k = 1; k <= 2 * LOOKAHEAD && !found; ++k)
            for (int skipA = std::max(0, k - LOOKAHEAD); skipA <= std::min(k, LOOKAHEAD); ++skipA) {
                size_t skipB = size_t(k - skipA);
                if (i + size_t(skipA) >= a.size() || j + skipB >= b.size()) continue;
                if (a[i + size_t(skipA)].hash != b[j + skipB].hash) continue;
                // Skipped old calls are marked so that their pixels are cleared, skipped new ones
                // so that they are drawn.
                for (int n = 0; n < skipA; ++n)
                    dirty(a[i + size_t(n)]);
                for (size_t n = 0; n < skipB; ++n)
                    dirty(b[j + n]);
                i += size_t(skipA);
                j += skipB;
                found = true;
                break;
            }
        if (!found) {
            // With no shared call in reach, both calls count as changed and the walk moves on by
            // one on each side.
            dirty(a[i++]);
            dirty(b[j++]);
        }
    }
    for (; i < a.size(); ++i)
        dirty(a[i]);
    for (; j < b.size(); ++j)
        dirty(b[j]);
    if (area > limit) return false;
    Merge(rects);
    // Measured again, since joining removes double counting but adds the gaps between rectangles.
    long long merged = 0;
    for (const SDL_Rect& r : rects)
        merged += Area(r);
    return merged <= limit && rects.size() <= MAX_RECTS;
}

// Draws one recorded call, confined to its own clip and, when given, to within as well. SDL holds
// a single clip rectangle, so the two are intersected first, and the call is skipped if nothing
// remains.
void IncrementalFrame::Issue(const Command& c, const SDL_Rect* within) {
    SDL_Rect clip;
    const SDL_Rect* use = c.clipped ? &c.clip : nullptr;
    if (within) {
        clip = *within;
        if (c.clipped && !Intersect(c.clip, *within, clip)) return;
        use = &clip;
    }
    SDL_RenderSetClipRect(_sdl, use);
    const Frame& f = _frames[_current];
    if (c.kind == Kind::Fill) {
        SDL_SetRenderDrawColor(_sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(_sdl, &c.fill);
        return;
    }
    SDL_RenderGeometry(_sdl, c.texture, f.vertices.data() + c.firstVertex, int(c.vertexCount),
                       f.indices.data() + c.firstIndex, int(c.indexCount));
}

void IncrementalFrame::DrawAll() {
    const Frame& f = _frames[_current];
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, f.clear.r, f.clear.g, f.clear.b, f.clear.a);
    SDL_RenderClear(_sdl);
    for (const Command& c : f.commands)
        Issue(c, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
}

void IncrementalFrame::DrawRects(const std::vector<SDL_Rect>& rects) {
    const Frame& f = _frames[_current];
    for (const SDL_Rect& r : rects) {
        // The rectangle starts from the clear colour, as the whole frame does.
        SDL_RenderSetClipRect(_sdl, &r);
        // Without blending, the clear colour replaces the old pixels even when it is translucent.
        // Blending is switched back on before the calls are replayed, since fills use this mode.
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_sdl, f.clear.r, f.clear.g, f.clear.b, f.clear.a);
        SDL_RenderFillRect(_sdl, &r);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        for (const Command& c : f.commands) {
            SDL_Rect overlap;
            // Unchanged calls are replayed too, because the fill above erased them. Merge left no
            // overlapping rectangles, so no pixel is blended twice.
            if (Intersect(c.bounds, r, overlap)) Issue(c, &r);
        }
    }
    SDL_RenderSetClipRect(_sdl, nullptr);
}

bool IncrementalFrame::Resolve() {
    // Calling again without a new Begin draws nothing and repeats the last answer.
    if (!_recording) return _changed;
    _recording = false;
    _changed = ResolveRecorded();
    return _changed;
}

bool IncrementalFrame::ResolveRecorded() {
    const Frame& now = _frames[_current];
    const Frame& before = _frames[_current ^ 1];
    _stats = {};
    // The first frame has nothing to compare with, and another size or clear colour affects pixels
    // that no call covers, so these cases draw everything.
    bool comparable = _previousValid && before.width == now.width && before.height == now.height &&
                      std::memcmp(&before.clear, &now.clear, sizeof(SDL_Color)) == 0;
    _previousValid = true;
    std::vector<SDL_Rect> rects;
    if (comparable && Differences(rects)) {
        // Nothing was drawn, so the caller learns that the picture is unchanged, and the
        // statistics stay at zero.
        if (rects.empty()) return false;
        DrawRects(rects);
        _stats.rects = int(rects.size());
        for (const SDL_Rect& r : rects)
            _stats.pixels += Area(r);
        return true;
    }
    DrawAll();
    _stats.full = true;
    _stats.pixels = (long long)now.width * now.height;
    return true;
}

} // namespace eng
