/*
 * Turns images, rounded rectangles, dims and text into coloured triangles and hands them to SDL,
 * either at once or through a recorder that later draws what changed. Callers use y up inside an
 * optional viewport; positions are flipped to SDL's y down when vertices are built, and the
 * viewport's offset is added last. Images go through Submit, which chooses between the normal,
 * greyed, blended and swept looks, while text goes straight to Emit. BeginFrame comes before a
 * frame's draws, because it refreshes the height used for flipping and drops leftover clips, and
 * Present finishes the frame.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/EdgeFlash.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/IncrementalFrame.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TriangleSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <SDL.h>
#include <SDL_image.h>

namespace eng {
namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2, so the four corners must be given
// in order around the quad.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
/// Brightness of the unrevealed look.
constexpr float REVEAL_DARKEN = 0.6f;
/// Largest turned triangle, in pixels across, the software renderer is given.
constexpr float SPLIT_EXTENT = 256;
constexpr int CORNER_SEGMENTS = 8;
constexpr int HOLE_SEGMENTS = 64;

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
// The weights add up to 1, so white stays at 1. MakeGrey uses the same weights on pixels, which
// keeps tints and textures consistent.
float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Blends from a dark grey to the full colour and leaves alpha alone. Pure red at reveal 0 gives
// 0.299 * 0.6, about 0.18, in all three channels.
Color RevealColor(Color c, float reveal) {
    float l = Luminance(c) * REVEAL_DARKEN;
    return Color::Lerp(Color(l, l, l, c.a), c, reveal);
}

void SetColor(SDL_Vertex* v, int n, Color c) {
    SDL_Color sc = ToSdl(c);
    for (int i = 0; i < n; ++i)
        v[i].color = sc;
}

// Takes the cosine and sine ready made so one pair serves many points. Positive angles turn
// counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float cs, float sn) {
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the extra turn to become 270.
float Mod360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// The point of the unit square's border (centred at 0.5, 0.5) in the direction of angle degrees.
Vec2 SquarePoint(float degrees) {
    float dx = std::cos(degrees * DEG2RAD), dy = std::sin(degrees * DEG2RAD);
    // Dividing by the larger component stretches the direction until it meets the border: 0
    // degrees gives (1, 0.5) and 45 degrees gives the corner (1, 1). For a unit direction that
    // component is at least about 0.7, so the division cannot hit zero.
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

} // namespace

/// Maps the unit square (s right, t up) onto a drawn quad: screen position and texture coordinates.
struct Renderer::Frame {
    // The origin is where the unit square's (0, 0) lands, the quad's bottom-left corner after
    // rotation. The axes carry the full width and height, so s and t are plain fractions of the
    // quad.
    Vec2 origin, axisX, axisY;
    float uLeft = 0, uRight = 1, vBottom = 1, vTop = 0;
    float texW = 1, texH = 1;
    Rect src;

    Frame(const QuadDraw& q) {
        if (q.texture) {
            // At least 1, because the source edges are divided by these sizes below.
            texW = float(std::max(q.texture->Width(), 1));
            texH = float(std::max(q.texture->Height(), 1));
        }
        // A source without area means the whole texture. Without a texture the size stays 1 by 1,
        // so the coordinates run from 0 to 1.
        src = (q.source.w > 0 && q.source.h > 0) ? q.source : Rect(0, 0, texW, texH);
        uLeft = src.x / texW;
        uRight = src.XMax() / texW;
        vTop = src.y / texH;
        vBottom = src.YMax() / texH;
        // Flipping swaps texture coordinates and leaves positions as they are, so a reveal sweep,
        // which works on positions, keeps its direction on a flipped quad.
        if (q.flipX) std::swap(uLeft, uRight);
        if (q.flipY) std::swap(vTop, vBottom);
        float cs = 1, sn = 0;
        if (q.rotation != 0) {
            cs = std::cos(q.rotation * DEG2RAD);
            sn = std::sin(q.rotation * DEG2RAD);
        }
        Vec2 pivot(q.dest.x + q.pivot.x * q.dest.w, q.dest.y + q.pivot.y * q.dest.h);
        // Only the corner needs turning about the pivot; the axes are directions and turn freely.
        // A 100 by 50 quad at (0, 0) with a centred pivot, turned by 90 degrees, has its origin at
        // (75, -25) and its axisX at (0, 100).
        origin = pivot + Rotate(q.dest.Min() - pivot, cs, sn);
        axisX = Rotate({q.dest.w, 0}, cs, sn);
        axisY = Rotate({0, q.dest.h}, cs, sn);
    }
    Vec2 Pos(float s, float t) const { return origin + axisX * s + axisY * t; }
};

/// Where a partly revealed draw splits: a vertex's progress along the sweep (0 at the starting side, 1 at
/// the far side) from its SDL position; the part at or below amount is revealed.
struct Renderer::Sweep {
    SDL_FPoint origin{0, 0};
    /// The sweep's direction divided by its squared length, in SDL space (y down).
    SDL_FPoint axis{0, 0};
    float amount = 1;

    // Projects the point onto the sweep direction; the squared length already divided into the
    // axis makes the far side come out as 1. For a 50 pixel high quad swept upwards the axis is
    // (0, -0.02), so a point 25 pixels above the start gives 0.5.
    float Progress(const SDL_FPoint& p) const {
        return (p.x - origin.x) * axis.x + (p.y - origin.y) * axis.y;
    }

    /// Null when the draw needs no split: a uniform reveal, or a degenerate quad.
    static const Sweep* For(const Frame& f, const QuadDraw& q, float frameHeight, Sweep& out) {
        // Written as a negated range test so that a NaN reveal also gets no sweep.
        if (q.revealDirection == RevealDirection::Uniform || !(q.reveal > 0 && q.reveal < 1)) return nullptr;
        Vec2 start, dir;
        // Start and direction come from the quad's own axes, so the sweep turns together with a
        // rotated quad. BottomToTop is handled by the default case.
        switch (q.revealDirection) {
        case RevealDirection::TopToBottom:
            start = f.Pos(0, 1);
            dir = -f.axisY;
            break;
        case RevealDirection::LeftToRight:
            start = f.Pos(0, 0);
            dir = f.axisX;
            break;
        case RevealDirection::RightToLeft:
            start = f.Pos(1, 0);
            dir = -f.axisX;
            break;
        default:
            start = f.Pos(0, 0);
            dir = f.axisY;
            break;
        }
        float lengthSquared = dir.x * dir.x + dir.y * dir.y;
        if (lengthSquared <= 0) return nullptr;
        // Going to y down, a position is subtracted from the frame height while a direction just
        // changes sign.
        out.origin = {start.x, frameHeight - start.y};
        out.axis = {dir.x / lengthSquared, -dir.y / lengthSquared};
        out.amount = q.reveal;
        // The result points into the caller's object, which therefore has to live until the draw
        // using it has been submitted.
        return &out;
    }
};

namespace {

// Colour is copied from the first vertex and not blended. That is enough here because the swept
// parts get one colour across all their vertices after the cut.
SDL_Vertex LerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v = a;
    v.position = {Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t)};
    v.tex_coord = {Lerp(a.tex_coord.x, b.tex_coord.x, t), Lerp(a.tex_coord.y, b.tex_coord.y, t)};
    return v;
}

/// Appends the part of a triangle on one side of the sweep (d <= 0 when keepBelow, else d >= 0) as a fan.
void ClipTriangle(const SDL_Vertex (&tri)[3], const float (&d)[3], bool keepBelow,
                  std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    // A straight cut through a triangle leaves at most four corners: two kept ones and two
    // crossing points.
    SDL_Vertex poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        // Negating the distances lets one test serve both sides.
        float di = keepBelow ? d[i] : -d[i], dj = keepBelow ? d[j] : -d[j];
        // A corner exactly on the line belongs to both sides. The crossing test below is strict,
        // so such a corner is not added a second time as a crossing point.
        if (di <= 0) poly[n++] = tri[i];
        // Distances of -1 and 3 cross at -1 / -4, a quarter of the way along. Negating both leaves
        // the ratio unchanged, so the two sides are cut at the same point.
        if ((di < 0 && dj > 0) || (di > 0 && dj < 0)) poly[n++] = LerpVertex(tri[i], tri[j], di / (di - dj));
    }
    // Fewer than three corners means the triangle merely touches this side at a point or an edge.
    if (n < 3) return;
    int base = int(vertices.size());
    for (int i = 0; i < n; ++i)
        vertices.push_back(poly[i]);
    // Four corners become the triangles 0, 1, 2 and 0, 2, 3, offset by the vertices already in the
    // buffer.
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

} // namespace

Renderer::Renderer(SDL_Renderer* sdl) : _sdl(sdl), _glyphs(std::make_unique<GlyphCache>(sdl)) {
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Turned triangles are split for SDL's software renderer alone; if the renderer's flags cannot
    // be read, splitting stays off.
    _splitTurned = SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _frameHeight = Height();
    _textVertices.reserve(256);
}

// Derived renderers that own a window or surface have already called DestroySdl, which leaves the
// pointer null; this covers the remaining case.
Renderer::~Renderer() {
    if (_sdl) DestroySdl();
}

void Renderer::DestroySdl() {
    // The glyph cache was built on this SDL renderer, so it goes while the renderer still exists.
    _glyphs.reset();
    // Textures still held elsewhere see their owner gone; SDL frees them with the renderer.
    _alive.End();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    _sdl = nullptr;
}

int Renderer::TargetWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return w;
}

int Renderer::TargetHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return h;
}

int Renderer::Width() const {
    return HasViewport() ? int(_viewport.w) : TargetWidth();
}

int Renderer::Height() const {
    return HasViewport() ? int(_viewport.h) : TargetHeight();
}

void Renderer::SetViewport(const Rect& viewport) {
    // Whole pixels keep the viewport's edges aligned with the output's pixels.
    Rect v{std::round(viewport.x), std::round(viewport.y), std::round(viewport.w), std::round(viewport.h)};
    const Rect whole(0, 0, float(TargetWidth()), float(TargetHeight()));
    // A viewport without area, or one equal to the output, is stored as the zero rectangle, so
    // both mean drawing without a viewport.
    if (v.w <= 0 || v.h <= 0 || v == whole) v = {};
    if (v == _viewport) return;
    _viewport = v;
    _frameHeight = Height();
    // Moving the viewport shifts every draw and changes the bars, so the next recorded frame is
    // drawn whole. The clip depends on the viewport as well and is worked out again.
    InvalidateFrame();
    ApplyClip();
}

Rect Renderer::Viewport() const {
    return HasViewport() ? _viewport : Rect(0, 0, float(TargetWidth()), float(TargetHeight()));
}

Vec2 Renderer::ViewportOrigin() const {
    if (!HasViewport()) return {0, 0};
    // Converts the viewport's top edge to SDL's y down. In a 600 pixel high output, a viewport at
    // y 50 with height 500 ends at 550, so its SDL origin is at y 50.
    return {_viewport.x, float(TargetHeight()) - _viewport.YMax()};
}

std::shared_ptr<Texture> Renderer::CreateTexture(int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) {
        Log::ErrorF("Cannot create a {}x{} texture without pixels", w, h);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        Log::ErrorF("Cannot create a {}x{} texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    // Rows are expected tightly packed, 4 bytes per pixel, as PixelBuffer stores them.
    SDL_UpdateTexture(texture, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The watch lets a texture that outlives this renderer notice that its owner is gone.
    return std::shared_ptr<Texture>(new Texture(texture, w, h, _alive.GetWatch()));
}

std::shared_ptr<Texture> Renderer::CreateTexture(const PixelBuffer& pixels) {
    return CreateTexture(pixels.Width(), pixels.Height(), pixels.Bytes());
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& pngPath) {
    SDL_Surface* surface = IMG_Load(pngPath.c_str());
    if (!surface) {
        Log::ErrorF("Cannot read image '{}': {}", pngPath, IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_sdl, surface);
    // The size is taken before the surface is freed, since Adopt needs it afterwards.
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::ErrorF("Cannot create a texture from '{}': {}", pngPath, SDL_GetError());
        return nullptr;
    }
    return Adopt(texture, w, h);
}

std::shared_ptr<Texture> Renderer::CreateTexture(SDL_Surface& surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_sdl, &surface);
    if (!texture) {
        Log::ErrorF("Cannot create a {}x{} texture: {}", surface.w, surface.h, SDL_GetError());
        return nullptr;
    }
    return Adopt(texture, surface.w, surface.h);
}

std::shared_ptr<Texture> Renderer::Adopt(SDL_Texture* texture, int w, int h) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::shared_ptr<Texture>(new Texture(texture, w, h, _alive.GetWatch()));
}

void Renderer::BeginFrame(Color clear) {
    _frameHeight = Height();
    // A push left unmatched in the previous frame would otherwise go on clipping this one.
    _clips.clear();
    ApplyClip();
    SDL_Color c = ToSdl(clear);
    // With a viewport the output is cleared to the bars' colour and the viewport filled with the frame's.
    SDL_Color outside = HasViewport() ? ToSdl(BAR_COLOR) : c;
    const Vec2 origin = ViewportOrigin();
    const SDL_FRect inside{origin.x, origin.y, _viewport.w, _viewport.h};
    if (_incremental) {
        // The recorder clears the whole output to the outside colour, and the viewport's
        // background becomes the first recorded fill on top of it.
        _incremental->Begin(outside, TargetWidth(), TargetHeight());
        if (HasViewport()) _incremental->FillRect(inside, c, nullptr);
        return;
    }
    // The clip is lifted while the background is painted, and the ApplyClip at the end puts it
    // back.
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, outside.r, outside.g, outside.b, outside.a);
    SDL_RenderClear(_sdl);
    if (HasViewport()) {
        SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(_sdl, &inside);
    }
    ApplyClip();
}

// Returns false in just one case: an incremental frame that equals the one before, where nothing
// is presented.
bool Renderer::Present() {
    if (!IsHeadless()) {
        // The flash is drawn without the callers' clips and before the frame is resolved, so in
        // incremental mode it is recorded and compared like any other draw.
        _clips.clear();
        ApplyClip();
        EdgeFlash::Draw(*this);
    }
    if (!_incremental) {
        SDL_RenderPresent(_sdl);
        return true;
    }
    // The same recorded calls can show other pixels once textures were made or freed, and a new
    // texture may even reuse a freed one's address. A moved counter therefore forces a whole
    // frame.
    if (_textureChanges != Texture::Changes()) {
        _textureChanges = Texture::Changes();
        _incremental->Invalidate();
    }
    // The first frames after switching on are drawn whole and test the back buffer; partial
    // drawing starts after BACK_BUFFER_TRIALS of them have passed.
    if (_backBufferTrials < BACK_BUFFER_TRIALS) {
        TryBackBuffer();
        return true;
    }
    if (!_incremental->Resolve()) return false;
    SDL_RenderPresent(_sdl);
    return true;
}

void Renderer::SetIncremental(bool on) {
    if (on == bool(_incremental)) return;
    if (on) {
        _incremental = std::make_unique<IncrementalFrame>(_sdl);
        _backBufferTrials = 0;
        _textureChanges = Texture::Changes();
    } else {
        _incremental.reset();
    }
    // With a recorder the clip travels with each call; without one SDL itself has to hold it.
    // Switching modes in the middle of a frame therefore needs the clip applied again.
    ApplyClip();
}

void Renderer::InvalidateFrame() {
    if (_incremental) _incremental->Invalidate();
}

std::optional<Renderer::IncrementalStats> Renderer::LastPresentStats() const {
    if (!_incremental) return std::nullopt;
    IncrementalFrame::Stats s = _incremental->LastStats();
    return IncrementalStats{s.full, s.rects, s.pixels};
}

void Renderer::TryBackBuffer() {
    // A whole frame is drawn and presented; the window keeps it when a row and a column read back the same
    // after the present as before. Otherwise every frame is drawn whole, as without incremental presents.
    _incremental->Invalidate();
    _incremental->Resolve();
    int w = TargetWidth(), h = TargetHeight();
    SDL_Rect row{0, h / 2, w, 1}, column{w / 3, 0, 1, h};
    // Each buffer holds the row in its first w entries and the column in the h entries after them.
    std::vector<uint32_t> before(size_t(w + h)), after(size_t(w + h));
    bool read = SDL_RenderReadPixels(_sdl, &row, SDL_PIXELFORMAT_ARGB8888, before.data(), w * 4) == 0 &&
                SDL_RenderReadPixels(_sdl, &column, SDL_PIXELFORMAT_ARGB8888, before.data() + w, 4) == 0;
    SDL_RenderPresent(_sdl);
    read = read && SDL_RenderReadPixels(_sdl, &row, SDL_PIXELFORMAT_ARGB8888, after.data(), w * 4) == 0 &&
           SDL_RenderReadPixels(_sdl, &column, SDL_PIXELFORMAT_ARGB8888, after.data() + w, 4) == 0;
    // A failed read counts as a lost back buffer, since nothing shows that the content was kept.
    if (!read || before != after) {
        Log::Info("[Renderer] the window does not keep its last frame: every frame is drawn whole");
        // The recorder is gone from here on, so callers must not use it after this method without
        // checking it again.
        _incremental.reset();
        ApplyClip();
        return;
    }
    ++_backBufferTrials;
}

std::string Renderer::GraphicsDeviceName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_sdl, &info) != 0 || !info.name) return "unknown";
    std::string driver = info.name;
    // The prefix test accepts the OpenGL ES drivers as well. A current context is required because
    // glGetString has nothing to answer for without one.
    if (driver.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        // GL_RENDERER names the GPU; looked up through SDL so the game links no GL library.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* name = get(GL_RENDERER_NAME)) return reinterpret_cast<const char*>(name);
    }
    return driver == "software" ? "SDL software renderer" : "SDL " + driver + " renderer";
}

namespace {

/// A greyscale copy of one region of a texture, read back through a render target of the region's size.
SDL_Texture* MakeGrey(SDL_Renderer* sdl, SDL_Texture* source, const std::array<int, 4>& region) {
    const auto [x, y, w, h] = region;
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        Log::WarningF("Reveal look: cannot read a {}x{} region back: {}", w, h, SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> pixels(size_t(w) * h);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &mode);
    // Copies the texels as they are. Blended over the transparent clear, the colours would be
    // multiplied by alpha, and half transparent white would read back as a mid grey.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_Rect from{x, y, w, h};
    bool ok = SDL_SetRenderTarget(sdl, target) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        ok = SDL_RenderCopy(sdl, source, &from, nullptr) == 0 &&
             SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    }
    // The previous target and the source's blend mode are restored on failure too, so later draws
    // are not affected.
    SDL_SetRenderTarget(sdl, previous);
    SDL_SetTextureBlendMode(source, mode);
    SDL_DestroyTexture(target);
    if (!ok) {
        Log::WarningF("Reveal look: cannot read a {}x{} region back: {}", w, h, SDL_GetError());
        return nullptr;
    }
    for (uint32_t& p : pixels) {
        // The pixel is one number with alpha in the top byte, then red, green and blue. Opaque red
        // 0xFFFF0000 gives 0.299 * 255, rounded to 76, and becomes 0xFF4C4C4C. Alpha is kept, and
        // darkening is left to the vertex colour.
        float l = 0.299f * ((p >> 16) & 255) + 0.587f * ((p >> 8) & 255) + 0.114f * (p & 255);
        uint32_t g = uint32_t(std::lround(std::min(l, 255.0f)));
        p = (p & 0xFF000000u) | g << 16 | g << 8 | g;
    }
    SDL_Texture* grey = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!grey) return nullptr;
    SDL_UpdateTexture(grey, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(grey, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(grey, SDL_ScaleModeLinear);
    return grey;
}

} // namespace

// Finds or makes the grey copy of a region and rewrites the vertices' texture coordinates to fit
// it. When it returns null the coordinates are untouched, so the caller can still draw the
// original texture with them.
SDL_Texture* Renderer::GreyOf(const Texture& texture, const Rect& region, SDL_Vertex* vertices,
                              int vertexCount) {
    Texture& t = const_cast<Texture&>(texture);
    const int tw = t._width, th = t._height;
    int x = 0, y = 0, w = tw, h = th;
    if (region.w > 0 && region.h > 0) {
        // The region grows outwards to whole texels and is held inside the texture: 10.5 to 20.2
        // becomes 10 to 21, a width of 11.
        x = std::clamp(int(std::floor(region.x)), 0, tw);
        y = std::clamp(int(std::floor(region.y)), 0, th);
        w = std::clamp(int(std::ceil(region.XMax())), x, tw) - x;
        h = std::clamp(int(std::ceil(region.YMax())), y, th) - y;
    }
    if (w <= 0 || h <= 0) return nullptr;
    const std::array<int, 4> key{x, y, w, h};
    SDL_Texture* grey = nullptr;
    if (auto found = t._greyRegions.find(key); found != t._greyRegions.end()) {
        grey = found->second;
    } else {
        grey = MakeGrey(_sdl, t._texture, key);
        // A null result is stored as well, so a region that failed once is not tried again on each
        // draw.
        t._greyRegions.emplace(key, grey);
        // Counts as a texture change, which makes Present draw the next incremental frame whole.
        if (grey) Texture::NoteChange();
        // Sets the clip again after MakeGrey has switched render targets.
        ApplyClip();
    }
    if (!grey) return nullptr;
    for (int i = 0; i < vertexCount; ++i) {
        SDL_FPoint& uv = vertices[i].tex_coord;
        // Goes from fractions of the texture to texels and then to fractions of the region. In a
        // 100 texel wide texture with a region at 50 of width 25, 0.6 becomes (60 - 50) / 25 =
        // 0.4.
        uv = {(uv.x * float(tw) - float(x)) / float(w), (uv.y * float(th) - float(y)) / float(h)};
    }
    return grey;
}

// Draws without a texture, so the vertex colour alone decides the result. The colours already in
// the vertices are overwritten.
void Renderer::SubmitSolid(SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                           Color color) {
    if (_clipEmpty) return;
    SetColor(vertices, vertexCount, color);
    Emit(nullptr, vertices, vertexCount, indices, indexCount);
}

void Renderer::DrawUnrevealed(const Texture* texture, SDL_Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, Color color, const Rect& region) {
    if (!texture) {
        SubmitSolid(vertices, vertexCount, indices, indexCount, RevealColor(color, 0));
        return;
    }
    SDL_Texture* native = texture->Native();
    if (!native) return;
    if (SDL_Texture* grey = GreyOf(*texture, region, vertices, vertexCount)) {
        // The copy is already grey, so the tint is reduced to its darkened brightness too;
        // otherwise a coloured tint would bring hue back.
        float l = Luminance(color) * REVEAL_DARKEN;
        SetColor(vertices, vertexCount, Color(l, l, l, color.a));
        Emit(grey, vertices, vertexCount, indices, indexCount);
        return;
    }
    // Without a grey copy the original texture is drawn with the darkened grey tint, which dims it
    // but keeps its hues.
    SetColor(vertices, vertexCount, RevealColor(color, 0));
    Emit(native, vertices, vertexCount, indices, indexCount);
}

void Renderer::SubmitSwept(const Texture* texture, SDL_Vertex* vertices, const int* indices, int indexCount,
                           Color color, const Rect& region, const Sweep& sweep) {
    // Index 0 collects the revealed part and index 1 the rest. The buffers are members, so
    // clearing them keeps their memory for the next sweep.
    for (int k = 0; k < 2; ++k) {
        _sweptVertices[k].clear();
        _sweptIndices[k].clear();
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex tri[3] = {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
        float d[3];
        // Negative on the revealed side, zero on the dividing line. A corner at progress 0.3 with
        // an amount of 0.5 gives -0.2.
        for (int k = 0; k < 3; ++k)
            d[k] = sweep.Progress(tri[k].position) - sweep.amount;
        ClipTriangle(tri, d, true, _sweptVertices[0], _sweptIndices[0]);
        ClipTriangle(tri, d, false, _sweptVertices[1], _sweptIndices[1]);
    }
    std::vector<SDL_Vertex>& shown = _sweptVertices[0];
    std::vector<SDL_Vertex>& rest = _sweptVertices[1];
    if (!shown.empty()) {
        if (!texture) {
            SubmitSolid(shown.data(), int(shown.size()), _sweptIndices[0].data(),
                        int(_sweptIndices[0].size()), color);
        } else if (SDL_Texture* native = texture->Native()) {
            SetColor(shown.data(), int(shown.size()), color);
            Emit(native, shown.data(), int(shown.size()), _sweptIndices[0].data(),
                 int(_sweptIndices[0].size()));
        }
    }
    // The two parts have separate vertices, so the texture coordinates rewritten for the grey copy
    // do not disturb the revealed part.
    if (!rest.empty())
        DrawUnrevealed(texture, rest.data(), int(rest.size()), _sweptIndices[1].data(),
                       int(_sweptIndices[1].size()), color, region);
}

// Handles the looks from special to general: fully unrevealed, swept, untextured, then textured
// with an optional cross-fade. A partial reveal without a sweep becomes a uniform fade. The
// caller's vertices may be recoloured or given new texture coordinates.
void Renderer::Submit(const Texture* texture, SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, Color color, float reveal, const Rect& region, const Sweep* sweep) {
    if (_clipEmpty) return;
    reveal = Clamp01(reveal);
    if (reveal <= 0) {
        DrawUnrevealed(texture, vertices, vertexCount, indices, indexCount, color, region);
        return;
    }
    if (reveal < 1 && sweep) {
        SubmitSwept(texture, vertices, indices, indexCount, color, region, *sweep);
        return;
    }
    if (!texture) {
        SubmitSolid(vertices, vertexCount, indices, indexCount, RevealColor(color, reveal));
        return;
    }
    SDL_Texture* native = texture->Native();
    if (!native) return;
    if (_splitTurned &&
        SplitTurnedTriangles(vertices, indices, indexCount, SPLIT_EXTENT, _splitVertices, _splitIndices)) {
        // From here on the draw uses the split copy, so later colour changes go to the member
        // buffers and not to the caller's array.
        vertices = _splitVertices.data();
        vertexCount = int(_splitVertices.size());
        indices = _splitIndices.data();
        indexCount = int(_splitIndices.size());
    }
    if (reveal < 1) {
        // Copied because GreyOf rewrites texture coordinates, while the normal image drawn
        // afterwards still needs the original ones.
        _greyVertices.assign(vertices, vertices + vertexCount);
        if (SDL_Texture* grey = GreyOf(*texture, region, _greyVertices.data(), vertexCount)) {
            // Grey, darkened copy underneath, the normal image faded in over it.
            float l = Luminance(color) * REVEAL_DARKEN;
            SetColor(_greyVertices.data(), vertexCount, Color(l, l, l, color.a));
            Emit(grey, _greyVertices.data(), vertexCount, indices, indexCount);
            // At reveal 0.25 an opaque image covers a quarter of the grey beneath it. The grey
            // layer keeps its full alpha.
            color.a *= reveal;
        } else {
            // Without a grey copy, a single draw with a tint between dark grey and normal stands
            // in for the fade.
            color = RevealColor(color, reveal);
        }
    }
    SetColor(vertices, vertexCount, color);
    Emit(native, vertices, vertexCount, indices, indexCount);
}

void Renderer::DrawQuad(const QuadDraw& q) {
    Frame f(q);
    // Top-left first: SDL's software renderer then draws an upright quad as a fast rectangle copy.
    static constexpr float S[4] = {0, 1, 1, 0}, T[4] = {1, 1, 0, 0};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = f.Pos(S[i], T[i]);
        v[i].position = {p.x, ToSdlY(p.y)};
        v[i].tex_coord = {Lerp(f.uLeft, f.uRight, S[i]), Lerp(f.vBottom, f.vTop, T[i])};
    }
    Sweep sweep;
    // The source is passed as given, since GreyOf also reads a region without area as the whole
    // texture. The sweep lives in this scope and so lasts through the call.
    Submit(q.texture, v, 4, QUAD_INDICES, 6, q.color, q.reveal, q.source,
           Sweep::For(f, q, float(_frameHeight), sweep));
}

void Renderer::DrawSliced(const QuadDraw& q, const Border& border, float borderScale, bool fillCenter) {
    if (!q.texture || border.IsZero()) {
        DrawQuad(q);
        return;
    }
    // The border sizes are divided by the quad's size below.
    if (q.dest.w <= 0 || q.dest.h <= 0) return;
    Frame f(q);
    // Texture-space edges, unflipped, then in screen order.
    float u[4] = {f.src.x / f.texW, (f.src.x + border.left) / f.texW, (f.src.XMax() - border.right) / f.texW,
                  f.src.XMax() / f.texW};
    // Listed from the quad's bottom to its top, so v starts at the source's lower edge and falls,
    // because texture rows run downwards.
    float v[4] = {f.src.YMax() / f.texH, (f.src.YMax() - border.bottom) / f.texH,
                  (f.src.y + border.top) / f.texH, f.src.y / f.texH};
    float left = border.left, right = border.right, bottom = border.bottom, top = border.top;
    // A flip exchanges the border widths along with the coordinates: the source's right border
    // then appears on the left and keeps its own width.
    if (q.flipX) {
        std::swap(u[0], u[3]);
        std::swap(u[1], u[2]);
        std::swap(left, right);
    }
    if (q.flipY) {
        std::swap(v[0], v[3]);
        std::swap(v[1], v[2]);
        std::swap(bottom, top);
    }
    // The scale changes the borders' size on screen; the texels they show were fixed above.
    left *= borderScale;
    right *= borderScale;
    bottom *= borderScale;
    top *= borderScale;
    // Borders too wide for the quad shrink in proportion instead of overlapping: 30 and 10 in a
    // width of 20 become 15 and 5, and the middle column vanishes.
    if (left + right > q.dest.w) {
        float k = q.dest.w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > q.dest.h) {
        float k = q.dest.h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float s[4] = {0, left / q.dest.w, 1 - right / q.dest.w, 1};
    float t[4] = {0, bottom / q.dest.h, 1 - top / q.dest.h, 1};
    SDL_Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = f.Pos(s[i], t[j]);
            // Whole-pixel edges: the rasteriser then never covers a shared edge twice, which would draw a
            // seam through translucent parts along the slice lines.
            vertices[j * 4 + i].position = {std::round(p.x), std::round(ToSdlY(p.y))};
            vertices[j * 4 + i].tex_coord = {u[i], v[j]};
        }
    // Nine cells of two triangles each need 54 indices.
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are left out, such as the middle column when the borders fill the
            // whole width.
            if ((i == 1 && j == 1 && !fillCenter) || s[i + 1] <= s[i] || t[j + 1] <= t[j]) continue;
            int a = j * 4 + i;
            // Vertex a is the cell's bottom-left corner and a + 4 the one above it, so this is the
            // same top-left first order as in DrawQuad.
            int cell[6] = {a + 4, a + 5, a + 1, a + 4, a + 1, a};
            for (int k : cell)
                indices[n++] = k;
        }
    Sweep sweep;
    if (n > 0)
        Submit(q.texture, vertices, 16, indices, n, q.color, q.reveal, q.source,
               Sweep::For(f, q, float(_frameHeight), sweep));
}

void Renderer::DrawFilled(const QuadDraw& q, FillMethod method, FillOrigin origin, float amount,
                          bool clockwise) {
    amount = Clamp01(amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        DrawQuad(q);
        return;
    }
    Frame f(q);
    // A radial fill needs at most seven points: the centre, the start, four corners and the end.
    Vec2 points[8];
    int count = 0;
    int indices[21];
    int indexCount = 0;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        bool fromFar =
            method == FillMethod::Horizontal ? origin == FillOrigin::Right : origin == FillOrigin::Top;
        // An amount of 0.3 from the far side covers 0.7 to 1, and from the near side 0 to 0.3.
        float a0 = fromFar ? 1 - amount : 0, a1 = fromFar ? 1 : amount;
        if (method == FillMethod::Horizontal) {
            points[0] = {a0, 1};
            points[1] = {a1, 1};
            points[2] = {a1, 0};
            points[3] = {a0, 0};
        } else {
            points[0] = {0, a1};
            points[1] = {1, a1};
            points[2] = {1, a0};
            points[3] = {0, a0};
        }
        count = 4;
        for (int k : QUAD_INDICES)
            indices[indexCount++] = k;
    } else {
        // Angles are counted counter-clockwise from the right with y up; any origin not listed
        // starts at the left.
        float start = origin == FillOrigin::Bottom  ? -90.0f
                      : origin == FillOrigin::Right ? 0.0f
                      : origin == FillOrigin::Top   ? 90.0f
                                                    : 180.0f;
        float sweep = amount * 360.0f, dir = clockwise ? -1.0f : 1.0f;
        points[count++] = {0.5f, 0.5f};
        points[count++] = SquarePoint(start);
        // Square corners passed by the sweep, in sweep order.
        float deltas[4];
        int corners = 0;
        for (float cornerAngle : {45.0f, 135.0f, 225.0f, 315.0f}) {
            // The distance from the start to the corner, measured along the sweep. Starting at the
            // top and going clockwise, the corner at 45 degrees is 45 away and the one at 315 is
            // 135 away.
            float d = Mod360(dir * (cornerAngle - start));
            // Strict limits leave out corners that coincide with the start or end point, which
            // would add triangles without area.
            if (!(d > 0 && d < sweep)) continue;
            int k = corners++;
            // An insertion sort: larger distances move up one place, so the outline visits the
            // corners in the order the sweep reaches them.
            for (; k > 0 && deltas[k - 1] > d; --k)
                deltas[k] = deltas[k - 1];
            deltas[k] = d;
        }
        for (int i = 0; i < corners; ++i)
            points[count++] = SquarePoint(start + dir * deltas[i]);
        points[count++] = SquarePoint(start + dir * sweep);
        // Fans out from the centre, point 0, to each pair of neighbouring border points.
        for (int i = 1; i + 1 < count; ++i) {
            indices[indexCount++] = 0;
            indices[indexCount++] = i;
            indices[indexCount++] = i + 1;
        }
    }
    SDL_Vertex v[8];
    for (int i = 0; i < count; ++i) {
        Vec2 p = f.Pos(points[i].x, points[i].y);
        v[i].position = {p.x, ToSdlY(p.y)};
        // Texture coordinates use the same fractions as positions, so a partial fill crops the
        // image instead of squeezing it.
        v[i].tex_coord = {Lerp(f.uLeft, f.uRight, points[i].x), Lerp(f.vBottom, f.vTop, points[i].y)};
    }
    Sweep sweep;
    // The sweep is taken from the whole quad, so its dividing line stays in place whatever the
    // fill amount.
    Submit(q.texture, v, count, indices, indexCount, q.color, q.reveal, q.source,
           Sweep::For(f, q, float(_frameHeight), sweep));
}

void Renderer::FillRect(const Rect& rect, Color color) {
    if (_clipEmpty || rect.w <= 0 || rect.h <= 0) return;
    SDL_Color c = ToSdl(color);
    const Vec2 origin = ViewportOrigin();
    // SDL wants the top-left corner, and the top is the edge at YMax once y is flipped.
    SDL_FRect r{origin.x + rect.x, origin.y + ToSdlY(rect.YMax()), rect.w, rect.h};
    if (_incremental) {
        SDL_Rect clip{_clipBox.x, _clipBox.y, _clipBox.w, _clipBox.h};
        _incremental->FillRect(r, c, _hasClip ? &clip : nullptr);
        return;
    }
    SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_sdl, &r);
}

// Every triangle draw in this class ends here, either recorded or issued. It does not test for an
// empty clip, so its callers have to.
void Renderer::Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) {
    if (HasViewport()) {
        const Vec2 origin = ViewportOrigin();
        // Works on a copy, as the incoming vertices are const and stay in viewport coordinates.
        _placedVertices.assign(vertices, vertices + vertexCount);
        for (SDL_Vertex& v : _placedVertices) {
            v.position.x += origin.x;
            v.position.y += origin.y;
        }
        vertices = _placedVertices.data();
    }
    if (_incremental) {
        SDL_Rect clip{_clipBox.x, _clipBox.y, _clipBox.w, _clipBox.h};
        _incremental->Geometry(texture, vertices, vertexCount, indices, indexCount,
                               _hasClip ? &clip : nullptr);
        return;
    }
    SDL_RenderGeometry(_sdl, texture, vertices, vertexCount, indices, indexCount);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // No more than half the shorter side, or the corner arcs would overlap.
    float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    if (r < 0.5f) {
        FillRect(rect, color);
        return;
    }
    // Eight segments need nine points, and the straight sides arise between the last point of one
    // corner and the first of the next.
    constexpr int PER_CORNER = CORNER_SEGMENTS + 1;
    SDL_Vertex v[1 + 4 * PER_CORNER];
    int indices[3 * 4 * PER_CORNER];
    Vec2 centre = rect.Center();
    v[0].position = {centre.x, ToSdlY(centre.y)};
    // Arc centres from the bottom right counter-clockwise, matching angles that start at -90
    // degrees and gain 90 per corner. Corner 1 at k = 4 is at 45 degrees.
    const Vec2 corners[4] = {{rect.XMax() - r, rect.y + r},
                             {rect.XMax() - r, rect.YMax() - r},
                             {rect.x + r, rect.YMax() - r},
                             {rect.x + r, rect.y + r}};
    int n = 1;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < PER_CORNER; ++k) {
            float a = (-90.0f + 90.0f * c + 90.0f * k / CORNER_SEGMENTS) * DEG2RAD;
            Vec2 p = corners[c] + Vec2(std::cos(a), std::sin(a)) * r;
            v[n++].position = {p.x, ToSdlY(p.y)};
        }
    int outline = n - 1;
    for (int i = 0; i < outline; ++i) {
        indices[i * 3] = 0;
        indices[i * 3 + 1] = 1 + i;
        // The remainder joins the last outline point to the first and closes the shape.
        indices[i * 3 + 2] = 1 + (i + 1) % outline;
    }
    for (SDL_Vertex& vert : v)
        vert.tex_coord = {0, 0};
    SubmitSolid(v, n, indices, outline * 3, color);
}

void Renderer::DrawDim(Color color, const DimHole& hole) {
    float w = float(Width()), h = float(_frameHeight);
    if (hole.shape == DimHole::Shape::None || hole.rect.w <= 0 || hole.rect.h <= 0) {
        FillRect({0, 0, w, h}, color);
        return;
    }
    // One mesh with shared edges, so no pixel is missed or blended twice: a frame from a rectangle enclosing
    // both the output and the hole in to the hole's rectangle, then for an ellipse a fan from each corner of
    // that rectangle to its quarter of the ellipse.
    const Rect& r = hole.rect;
    // The outer edge lies at least one pixel beyond both output and hole, so each side of the
    // frame keeps some width even when the hole reaches past the screen.
    const float x0 = std::min(0.0f, r.x) - 1, y0 = std::min(0.0f, r.y) - 1;
    const float x1 = std::max(w, r.XMax()) + 1, y1 = std::max(h, r.YMax()) + 1;
    const Vec2 corners[8] = {
        {x0, y0},       {x1, y0}, {x1, y1}, {x0, y1}, {r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()},
        {r.x, r.YMax()}};
    // Corners 0 to 3 are the outer rectangle and 4 to 7 the hole, both from the bottom left
    // counter-clockwise. Each side is two triangles; the bottom one uses 0, 1, 5 and 0, 5, 4.
    constexpr int FRAME_INDICES[24] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                       2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    SDL_Vertex v[8 + HOLE_SEGMENTS];
    int indices[24 + 3 * HOLE_SEGMENTS];
    for (int i = 0; i < 8; ++i) {
        v[i].position = {corners[i].x, ToSdlY(corners[i].y)};
        v[i].tex_coord = {0, 0};
    }
    std::copy(std::begin(FRAME_INDICES), std::end(FRAME_INDICES), indices);
    int vertexCount = 8, indexCount = 24;
    if (hole.shape == DimHole::Shape::Ellipse) {
        Vec2 c = r.Center();
        for (int k = 0; k < HOLE_SEGMENTS; ++k) {
            float a = 2 * PI * k / HOLE_SEGMENTS;
            Vec2 p = c + Vec2(r.w / 2 * std::cos(a), r.h / 2 * std::sin(a));
            v[8 + k].position = {p.x, ToSdlY(p.y)};
            v[8 + k].tex_coord = {0, 0};
        }
        // Quarter q spans angles 90q..90(q+1): top-right, top-left, bottom-left, bottom-right corners.
        constexpr int QUARTER_CORNER[4] = {6, 7, 4, 5};
        for (int k = 0; k < HOLE_SEGMENTS; ++k) {
            // With 64 segments, k from 0 to 15 uses the top-right corner, 16 to 31 the top-left,
            // and so on. The ellipse touches the rectangle where the quarters meet, so no gap is
            // left between the fans.
            indices[indexCount++] = QUARTER_CORNER[k * 4 / HOLE_SEGMENTS];
            indices[indexCount++] = 8 + k;
            indices[indexCount++] = 8 + (k + 1) % HOLE_SEGMENTS;
        }
        vertexCount += HOLE_SEGMENTS;
    }
    SubmitSolid(v, vertexCount, indices, indexCount, color);
}

void Renderer::DrawText(const TextLayout& layout, const TextDraw& placement) {
    if (_clipEmpty || layout.Glyphs().empty() || !layout.Fonts()) return;
    FontLibrary& fonts = *layout.Fonts();
    const std::vector<GlyphQuad>& glyphs = layout.Glyphs();

    // Rasterise what is missing first; if the cache had to start over, everything is fetched again.
    int pageMask = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int generation = _glyphs->Generation();
        // One bit per cache page that holds a glyph of this text, so other pages are skipped
        // below. It is reset on each attempt because a restarted cache may place glyphs elsewhere.
        pageMask = 0;
        for (const GlyphQuad& g : glyphs)
            if (const GlyphCache::Entry* e = _glyphs->Get(fonts, g.face, g.pixelSize, g.codepoint))
                pageMask |= 1 << e->page;
        if (generation == _glyphs->Generation()) break;
    }

    Vec2 box = layout.BoxSize();
    Vec2 pivot(placement.pivot.x * box.x, placement.pivot.y * box.y);
    float cs = 1, sn = 0;
    if (placement.rotation != 0) {
        cs = std::cos(placement.rotation * DEG2RAD);
        sn = std::sin(placement.rotation * DEG2RAD);
    }
    auto toScreen = [&](Vec2 p) {
        // Scale and rotation act about the pivot, a fraction of the layout's box, and the origin
        // is added last.
        return placement.origin + pivot + Rotate((p - pivot) * placement.scale, cs, sn);
    };
    const float invWidth = 1.0f / GlyphCache::PAGE_SIZE;

    // Passes: the shadow, then the outline copies, then the glyphs themselves (the last pass).
    struct Pass {
        Vec2 shift;
        Color color;
        bool solid;
    };
    // Room for one shadow, eight outline copies and the glyphs.
    std::array<Pass, 10> passes;
    size_t passCount = 0;
    if (placement.shadow) passes[passCount++] = {placement.shadowOffset, placement.shadowColor, true};
    if (placement.outlineWidth > 0) {
        // The factor is about 1 / sqrt(2), which puts the diagonal copies at the same distance as
        // the straight ones.
        const float w = placement.outlineWidth, d = w * 0.7071f;
        for (Vec2 shift : {Vec2(w, 0), Vec2(-w, 0), Vec2(0, w), Vec2(0, -w), Vec2(d, d), Vec2(-d, d),
                           Vec2(d, -d), Vec2(-d, -d)})
            passes[passCount++] = {shift, placement.outlineColor, true};
    }
    passes[passCount++] = {Vec2(), Color(), false};
    // Passes form the outer loop, so the shadow and outline of the whole text lie beneath all its
    // glyphs. With pages outside, a later page's outline could cover an earlier page's glyphs.
    for (size_t passIndex = 0; passIndex < passCount; ++passIndex) {
        const Pass& pass = passes[passIndex];
        Vec2 shift = pass.shift;
        for (int page = 0; page < _glyphs->PageCount(); ++page) {
            if (!(pageMask & (1 << page))) continue;
            const float invHeight = 1.0f / float(_glyphs->PageHeight(page));
            _textVertices.clear();
            for (const GlyphQuad& g : glyphs) {
                const GlyphCache::Entry* e = _glyphs->Get(fonts, g.face, g.pixelSize, g.codepoint);
                // Glyphs without width, such as blanks, have nothing to draw.
                if (!e || e->page != page || e->src.w == 0) continue;
                Vec2 offset = shift;
                // Characters beyond the end of the offsets are not moved. The shift is added
                // before toScreen, so offsets, shadow and outline scale and turn with the text.
                if (size_t(g.charIndex) < placement.charOffsets.size())
                    offset += placement.charOffsets[g.charIndex];
                float x0 = g.origin.x + float(e->left) + offset.x, y1 = g.origin.y + float(e->top) + offset.y;
                float x1 = x0 + float(e->src.w), y0 = y1 - float(e->src.h);
                // Shadow and outline take only the alpha of the glyph and the tint, so they keep
                // their own colour but fade with the text.
                Color c = pass.solid ? pass.color * Color(1, 1, 1, g.color.a * placement.tint.a)
                                     : g.color * placement.tint;
                SDL_Color sc = ToSdl(c);
                float u0 = e->src.x * invWidth, u1 = (e->src.x + e->src.w) * invWidth;
                float v0 = e->src.y * invHeight, v1 = (e->src.y + e->src.h) * invHeight;
                const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
                for (int k = 0; k < 4; ++k) {
                    Vec2 p = toScreen(corners[k]);
                    _textVertices.push_back({{p.x, ToSdlY(p.y)}, sc, uv[k]});
                }
            }
            int quads = int(_textVertices.size() / 4);
            if (quads == 0) continue;
            // The index list is shared by all text and only grows. With 12 indices present the
            // next quad is the third and starts at vertex 8.
            while (int(_quadIndices.size()) < quads * 6) {
                int base = int(_quadIndices.size() / 6) * 4;
                for (int k : QUAD_INDICES)
                    _quadIndices.push_back(base + k);
            }
            Emit(_glyphs->Page(page), _textVertices.data(), int(_textVertices.size()), _quadIndices.data(),
                 quads * 6);
        }
    }
}

void Renderer::PushClip(const Rect& rect) {
    Rect r = rect;
    // A negative size becomes an empty clip at the same corner.
    if (r.w < 0 || r.h < 0) r = {r.x, r.y, 0, 0};
    // Each entry is already cut by those beneath it, so the top of the stack is the whole clip and
    // popping restores the previous one.
    if (!_clips.empty()) r = Rect::Intersect(_clips.back(), r);
    _clips.push_back(r);
    ApplyClip();
}

void Renderer::PopClip() {
    if (_clips.empty()) {
        Log::Warning("Renderer: PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    _clipEmpty = false;
    _hasClip = false;
    if (_clips.empty() && !HasViewport()) {
        if (!_incremental) SDL_RenderSetClipRect(_sdl, nullptr);
        return;
    }
    // Inside a viewport every draw is clipped to it, so nothing spills onto the bars.
    const Rect r = _clips.empty()  ? Rect(0, 0, _viewport.w, _viewport.h)
                   : HasViewport() ? Rect::Intersect(_clips.back(), Rect(0, 0, _viewport.w, _viewport.h))
                                   : _clips.back();
    const Vec2 origin = ViewportOrigin();
    // Edges are rounded, not sizes, so neighbouring clips that share an edge meet without a gap or
    // overlap: x 0.4 with width 10.4 covers pixels 0 to 11. For y the rectangle's top, YMax, gives
    // the smaller SDL value.
    int x0 = int(std::lround(origin.x + r.x)), x1 = int(std::lround(origin.x + r.XMax()));
    int y0 = int(std::lround(origin.y + ToSdlY(r.YMax()))), y1 = int(std::lround(origin.y + ToSdlY(r.y)));
    if (x1 <= x0 || y1 <= y0) {
        // SDL's clip is left as it was here, so each drawing path has to test this flag before it
        // emits anything.
        _clipEmpty = true;
        return;
    }
    _clipBox = {x0, y0, x1 - x0, y1 - y0};
    _hasClip = true;
    // Recorded calls carry their clip; the recorder sets it when it issues them.
    SDL_Rect sr{x0, y0, x1 - x0, y1 - y0};
    if (!_incremental) SDL_RenderSetClipRect(_sdl, &sr);
}

PixelBuffer Renderer::ReadPixels() const {
    // A recorded frame is drawn first.
    if (_incremental) _incremental->Resolve();
    // Covers the whole output, bars included, and SDL's rows run from the top just as PixelBuffer
    // stores them.
    int w = TargetWidth(), h = TargetHeight();
    PixelBuffer out(w, h);
    if (out.Empty()) return out;
    if (SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.Bytes(), w * 4) != 0) {
        Log::ErrorF("Renderer: cannot read the frame back: {}", SDL_GetError());
        return {};
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) const {
    PixelBuffer pixels = ReadPixels();
    // A failed read gives an empty buffer and has been logged already, so SavePng is not called
    // for it.
    return !pixels.Empty() && pixels.SavePng(pngPath);
}

} // namespace eng
