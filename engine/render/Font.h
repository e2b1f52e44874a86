#pragma once
/// System fonts opened by file name, with per-glyph fallback: Nanum, then CJK, then colour emoji.
#include <cstdint>
#include <memory>
#include <SDL.h>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// Index of a face opened in a FontLibrary; NO_FONT when none.
using FontFace = int;
constexpr FontFace NO_FONT = -1;

/// Vertical metrics of a face at a pixel size; y up, so the descent is negative.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineSkip = 0;
    float Height() const { return ascent - descent; }
};

/// Horizontal advance and ink box of a glyph, relative to the pen on the baseline (y up).
struct GlyphMetrics {
    float advance = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A rasterised glyph cropped to its ink: ARGB8888 (white for outline fonts, coloured for colour fonts), with
/// the offset of its top-left corner from the pen on the baseline (y up). No surface for blank glyphs.
struct GlyphBitmap {
    SurfacePtr surface;
    int left = 0;
    int top = 0;
};

class FontLibrary {
public:
    static constexpr const char* NANUM_REGULAR = "NanumGothic.ttf";
    static constexpr const char* NANUM_BOLD = "NanumGothicBold.ttf";
    static constexpr const char* CJK = "NotoSansCJK-Regular.ttc";
    static constexpr const char* EMOJI = "NotoColorEmoji.ttf";
    /// The colour emoji font has one bitmap strike, at this size.
    static constexpr int EMOJI_STRIKE = 109;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Folders searched before the system ones (tests, bundled fonts).
    void AddSearchDirectory(const std::string& dir);
    /// Full path of a font file by name, or empty.
    std::string FindFile(const std::string& fileName) const;
    /// The Debian package that installs a font file we use, or null.
    static const char* PackageOf(const std::string& fileName);

    /// Opens a face by file name; collectionIndex picks a face of a .ttc; bitmapStrike > 0 marks a colour
    /// bitmap font opened at that one size and scaled. An already opened name returns its face. NO_FONT and
    /// an error if the file is missing or unreadable.
    FontFace Open(const std::string& fileName, int collectionIndex = 0, int bitmapStrike = 0);
    /// Opens Nanum regular and bold, the CJK face and the emoji face, sets bold variant and fallbacks. False
    /// if the regular Nanum face is missing; other missing faces only log errors.
    bool OpenDefaults();

    FontFace Find(const std::string& fileName) const;
    /// The face texts use when they name none: the first opened.
    FontFace DefaultFace() const { return _faces.empty() ? NO_FONT : 0; }
    int FaceCount() const { return int(_faces.size()); }
    const std::string& FileName(FontFace face) const;
    bool IsColor(FontFace face) const;

    void SetBoldVariant(FontFace regular, FontFace bold);
    /// The bold variant, or the face itself when it has none.
    FontFace BoldOf(FontFace face) const;
    /// Faces tried in order for code points the primary face lacks.
    void SetFallbacks(std::vector<FontFace> faces) { _fallbacks = std::move(faces); }

    bool HasGlyph(FontFace face, char32_t cp);
    /// The primary face if it has the glyph, else the first fallback that has it, else the primary.
    FontFace Resolve(FontFace primary, char32_t cp);

    FontMetrics Metrics(FontFace face, int pixelSize);
    GlyphMetrics Glyph(FontFace face, int pixelSize, char32_t cp);
    GlyphBitmap RenderGlyph(FontFace face, int pixelSize, char32_t cp);

    /// Distinguishes libraries in caches that outlive one.
    uint32_t Id() const { return _id; }

private:
    struct Face {
        std::string fileName;
        std::string path;
        int collectionIndex = 0;
        int strike = 0;
        FontFace bold = NO_FONT;
        TTF_Font* probe = nullptr;
    };
    TTF_Font* Sized(FontFace face, int pixelSize);
    bool ValidFace(FontFace face) const { return face >= 0 && face < int(_faces.size()); }

    uint32_t _id;
    bool _ttfReady = false;
    std::vector<std::string> _searchDirs;
    std::vector<Face> _faces;
    std::vector<FontFace> _fallbacks;
    std::unordered_map<uint64_t, TTF_Font*> _sized;
    std::unordered_map<uint64_t, GlyphMetrics> _glyphs;
    std::unordered_map<uint64_t, FontFace> _resolved;
};

} // namespace eng
