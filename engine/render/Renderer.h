#pragma once
/// The 2D drawing layer in screen pixels (origin bottom-left, y up), on a window or an in-memory surface.
#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace eng {

class GlyphCache;
class IncrementalFrame;
class TextLayout;

/// 9-slice borders in texture pixels.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Border&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// One textured (or, without texture, solid) quad.
struct QuadDraw {
    /// Null draws the colour alone.
    const Texture* texture = nullptr;
    /// In texture pixels, origin top-left, y down (as in the image file); empty means the whole texture.
    Rect source;
    /// In screen pixels.
    Rect dest;
    Color color;
    /// Degrees, counter-clockwise, about the pivot.
    float rotation = 0;
    /// Normalised inside dest: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    /// The reveal look ("_FillAmount"): 0 greyed and darkened, 1 normal; between, the part swept so far in
    /// revealDirection (across dest, turned with it) is normal and the rest greyed.
    float reveal = 1;
    RevealDirection revealDirection = RevealDirection::BottomToTop;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
/// Horizontal fills start Left or Right, vertical ones Bottom or Top; radial fills start pointing at any
/// side.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

/// The hole a dim leaves clear: a rectangle, or the ellipse inscribed in it (a circle when square).
struct DimHole {
    enum class Shape : uint8_t { None, Rect, Ellipse };
    Shape shape = Shape::None;
    eng::Rect rect;
};

/// How a laid-out text is placed: the layout box's bottom-left at origin, scaled and rotated about the pivot.
struct TextDraw {
    Vec2 origin;
    float scale = 1;
    float rotation = 0;
    /// Normalised inside the layout box.
    Vec2 pivot{0.5f, 0.5f};
    /// Multiplies every glyph's colour (alpha groups, fades).
    Color tint;
    /// Per-character offsets in box pixels, indexed like TextLayout::Chars(); may be shorter or empty.
    std::span<const Vec2> charOffsets;
    bool shadow = false;
    Vec2 shadowOffset{2, -2};
    Color shadowColor{0, 0, 0, 0.5f};
    /// Box pixels; above 0 the glyphs are first drawn around their place in outlineColor, so light text
    /// stays readable on light ground.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

class Renderer {
public:
    /// A window of w x h pixels with SDL2's accelerated renderer (the software one if none); null and an
    /// error when no display is available.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int w, int h,
                                                    bool vsync = true);
    /// An in-memory w x h surface drawn by SDL's software renderer; needs no display or video subsystem.
    static std::unique_ptr<Renderer> CreateHeadless(int w, int h);

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual bool IsHeadless() const = 0;
    /// The window, or null when headless.
    virtual SDL_Window* Window() const { return nullptr; }
    /// False when the backend cannot change it.
    virtual bool SetVsync(bool on) { return false; }
    /// On: the display never dims or locks while the game runs (a window turns the screen saver off).
    virtual void SetNeverSleep(bool on) { _neverSleep = on; }
    bool NeverSleep() const { return _neverSleep; }
    /// The graphics device as the driver names it (the GPU for OpenGL drivers), else the renderer's name.
    std::string GraphicsDeviceName() const;
    SDL_Renderer* Native() const { return _sdl; }

    /// The drawing area in pixels: the viewport, or the whole output without one. The game's logical
    /// resolution equals it (a window's pixel size follows resizes).
    int Width() const;
    int Height() const;
    Vec2 OutputSize() const { return {float(Width()), float(Height())}; }
    /// The whole output (window or surface) in pixels, bars included.
    int TargetWidth() const;
    int TargetHeight() const;

    /// Plain colour of the bars beside or above and below a viewport.
    static constexpr Color BAR_COLOR = Color::Hex(0x141118);
    /// Draws from now on into this part of the output (whole pixels, origin bottom-left): every position and
    /// clip is relative to it, nothing is drawn outside, and each frame leaves the rest in BAR_COLOR. An
    /// empty rectangle draws into the whole output again.
    void SetViewport(const Rect& viewport);
    /// In output pixels; the whole output when none is set.
    Rect Viewport() const;

    /// rgba: tightly packed rows, top to bottom. Null and an error log on failure.
    std::shared_ptr<Texture> CreateTexture(int w, int h, const uint8_t* rgba);
    std::shared_ptr<Texture> CreateTexture(const PixelBuffer& pixels);
    std::shared_ptr<Texture> LoadTexture(const std::string& pngPath);
    /// From decoded pixels in any format (a loaded image), as LoadTexture makes it.
    std::shared_ptr<Texture> CreateTexture(SDL_Surface& surface);

    /// Starts a frame: clears to the colour, drops clips left over, picks up a new output size.
    void BeginFrame(Color clear = Color::Black());
    /// Shows the frame; a window first draws what must not be in screenshots (the edge flash). False when an
    /// incremental frame matched the one before, so nothing was shown.
    bool Present();

    /// On: frames are recorded and only what changed since the frame before is drawn again, the back buffer
    /// holding the rest (windows whose back buffer survives a present; the first frames check that, and turn
    /// it off when it does not).
    void SetIncremental(bool on);
    bool Incremental() const { return bool(_incremental); }
    /// The next incremental frame is drawn whole (the window was exposed or resized).
    void InvalidateFrame();
    /// What the last incremental present drew (rectangles and pixels); none when not incremental.
    struct IncrementalStats {
        bool full = false;
        int rects = 0;
        long long pixels = 0;
    };
    std::optional<IncrementalStats> LastPresentStats() const;

    void DrawQuad(const QuadDraw& quad);
    /// The borders keep their size (times borderScale) while the middle stretches; borders shrink evenly when
    /// dest is smaller than both together.
    void DrawSliced(const QuadDraw& quad, const Border& border, float borderScale = 1,
                    bool fillCenter = true);
    /// Draws the part of the quad an amount 0..1 fills; radial fills sweep from the origin side, clockwise or
    /// not.
    void DrawFilled(const QuadDraw& quad, FillMethod method, FillOrigin origin, float amount,
                    bool clockwise = true);
    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    /// Covers the whole output but the hole.
    void DrawDim(Color color, const DimHole& hole = {});
    void DrawText(const TextLayout& layout, const TextDraw& placement);

    /// Clips later draws to the rectangle intersected with the current clip.
    void PushClip(const Rect& rect);
    void PopClip();
    int ClipDepth() const { return int(_clips.size()); }

    /// The frame drawn so far. The software surface keeps it after Present; a window's frame is gone after
    /// Present, so read or save before it there.
    PixelBuffer ReadPixels() const;
    bool SaveScreenshot(const std::string& pngPath) const;

protected:
    explicit Renderer(SDL_Renderer* sdl);
    /// Frees everything made on the SDL renderer, then the renderer; backends call it before freeing its
    /// target.
    void DestroySdl();

private:
    struct Frame;
    struct Sweep;
    /// region: the source rectangle the vertices sample (texture pixels, y down; empty for the whole
    /// texture).
    void Submit(const Texture* texture, SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, Color color, float reveal, const Rect& region, const Sweep* sweep = nullptr);
    /// Both looks of a partly revealed draw, split along the sweep.
    void SubmitSwept(const Texture* texture, SDL_Vertex* vertices, const int* indices, int indexCount,
                     Color color, const Rect& region, const Sweep& sweep);
    void DrawUnrevealed(const Texture* texture, SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount, Color color, const Rect& region);
    void SubmitSolid(SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, Color color);
    /// The grey twin of the texture's region, with the vertices' texture coordinates moved onto it; null
    /// (vertices untouched) when it cannot be made. Only the region is copied, not the whole atlas page.
    SDL_Texture* GreyOf(const Texture& texture, const Rect& region, SDL_Vertex* vertices, int vertexCount);
    void ApplyClip();
    /// Every draw call goes through here: issued at once, or recorded for an incremental frame.
    void Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount);
    void TryBackBuffer();
    std::shared_ptr<Texture> Adopt(SDL_Texture* texture, int w, int h);
    float ToSdlY(float y) const { return float(_frameHeight) - y; }
    /// The viewport's top-left corner in SDL's output coordinates (y down); zero without a viewport.
    Vec2 ViewportOrigin() const;
    bool HasViewport() const { return _viewport.w > 0 && _viewport.h > 0; }

    SDL_Renderer* _sdl = nullptr;
    LifetimeToken _alive;
    std::unique_ptr<GlyphCache> _glyphs;
    std::vector<Rect> _clips;
    bool _clipEmpty = false;
    /// The clip in force in SDL's coordinates (y down).
    bool _hasClip = false;
    struct ClipBox {
        int x = 0, y = 0, w = 0, h = 0;
    } _clipBox;
    std::unique_ptr<IncrementalFrame> _incremental;
    static constexpr int BACK_BUFFER_TRIALS = 2;
    int _backBufferTrials = 0;
    uint64_t _textureChanges = 0;
    int _frameHeight = 0;
    Rect _viewport;
    /// Vertices moved into the viewport.
    std::vector<SDL_Vertex> _placedVertices;
    bool _neverSleep = false;
    std::vector<SDL_Vertex> _textVertices;
    /// SDL's software renderer needs large turned triangles split (TriangleSplit.h).
    bool _splitTurned = false;
    std::vector<SDL_Vertex> _splitVertices;
    std::vector<int> _splitIndices;
    std::vector<int> _quadIndices;
    /// Scratch meshes of swept reveals: the revealed part, then the rest.
    std::vector<SDL_Vertex> _sweptVertices[2];
    /// The grey layer's copy of a draw's vertices (its texture coordinates point into the twin).
    std::vector<SDL_Vertex> _greyVertices;
    std::vector<int> _sweptIndices[2];
};

} // namespace eng
