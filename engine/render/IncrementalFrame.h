#pragma once
/// Records a frame's draw calls instead of issuing them, then issues only what the window needs: the calls
/// touching the rectangles where this frame differs from the one before (the back buffer still holds the
/// rest of it), everything when much changed, or nothing at all when nothing did. Only for outputs whose
/// back buffer keeps its content across a present (the windowed renderer checks that before relying on it).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

class IncrementalFrame {
public:
    /// Past this share of the output changed, the whole frame is drawn again.
    static constexpr double FULL_SHARE = 0.5;

    explicit IncrementalFrame(SDL_Renderer* sdl) : _sdl(sdl) {}

    /// Starts recording a frame of this size, cleared to the colour.
    void Begin(SDL_Color clear, int width, int height);
    /// Recorded calls; clip is the clip rectangle in force (null: none).
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, const SDL_Rect* clip);
    void FillRect(const SDL_FRect& rect, SDL_Color color, const SDL_Rect* clip);

    /// Issues the recorded frame (once per frame; later calls only repeat the answer). False when it matches
    /// the frame before, so there is nothing to present.
    bool Resolve();
    /// The next frame is drawn whole (a texture was made or freed, the window was exposed).
    void Invalidate() { _previousValid = false; }

    /// What the last Resolve drew: nothing, some rectangles, or the whole frame.
    struct Stats {
        bool full = false;
        int rects = 0;
        long long pixels = 0;
    };
    Stats LastStats() const { return _stats; }

private:
    enum class Kind : uint8_t { Geometry, Fill };
    struct Command {
        Kind kind;
        bool clipped;
        SDL_Texture* texture;
        SDL_Rect clip;
        SDL_Rect bounds;
        SDL_Color color;
        SDL_FRect fill;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        uint64_t hash;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Color clear{};
        int width = 0, height = 0;
    };

    void Add(Command command, const SDL_Rect* clip);
    bool ResolveRecorded();
    /// Rectangles where the recorded frame differs from the one before; false when too much differs.
    bool Differences(std::vector<SDL_Rect>& rects) const;
    void Issue(const Command& c, const SDL_Rect* within);
    void DrawAll();
    void DrawRects(const std::vector<SDL_Rect>& rects);

    SDL_Renderer* _sdl;
    Frame _frames[2];
    int _current = 0;
    bool _recording = false;
    bool _previousValid = false;
    bool _changed = false;
    Stats _stats;
};

} // namespace eng
