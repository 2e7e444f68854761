/*
 * Turns the bytes of a GIF into a list of fully composed canvases and picks the one to show at a
 * given time. LoadGifFile hands a file's bytes to DecodeGif, where giflib pulls them through
 * ReadBytes and a Decoder walks the records. A graphics control extension only fills pending
 * state; the next image record uses it to paint on the shared canvas, stores a copy as a frame,
 * then applies the disposal for the frame after it. FrameAt works on the finished list alone, by
 * taking off one delay after another.
 */
#include "platform/moregame/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace slingball {
namespace {

struct ByteReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<ByteReader*>(gif->UserData);
    // Gives at most what is left: with 10 bytes, at = 8 and 5 wanted, it copies 2 and returns 2.
    // giflib takes a short count as a read error, so a cut-off file ends in a failed call.
    size_t n =
        std::min(static_cast<size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string GifError(const char* step, int code) {
    const char* text = GifErrorString(code);
    return std::string(step) + ": " + (text ? text : "unknown giflib error");
}

// The graphics control block and looping extension state while records are read.
struct PendingControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delayCentiseconds = 0;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Holds the state of one decode and serves a single Run, which moves the animation out at the end.
// It owns neither the giflib handle nor the limits, so both must outlive it.
class Decoder {
public:
    Decoder(GifFileType* gif, const GifLimits& limits) : mGif(gif), mLimits(limits) {}

    std::optional<GifAnimation> Run(std::string& error) {
        // Widened to 64 bits before multiplying: GIF sizes go up to 65535 a side, and 65535 x
        // 65535 does not fit in a 32-bit int.
        const int64_t width = mGif->SWidth, height = mGif->SHeight;
        if (width <= 0 || height <= 0) return Fail(error, "the canvas has no size");
        if (width * height > mLimits.maxCanvasPixels)
            return Fail(error, "the canvas of " + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels is larger than allowed (" +
                                   std::to_string(mLimits.maxCanvasPixels) + " pixels)");
        mAnimation.width = static_cast<int>(width);
        mAnimation.height = static_cast<int>(height);
        mCanvas.assign(static_cast<size_t>(width * height) * 4, 0);

        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(mGif, &type) == GIF_ERROR)
                return Fail(error, GifError("reading a record", mGif->Error));
            if (type == TERMINATE_RECORD_TYPE) break;
            if (type == EXTENSION_RECORD_TYPE) {
                if (!ReadExtension(error)) return std::nullopt;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (!ReadImage(error)) return std::nullopt;
            } else {
                return Fail(error, "unknown record type");
            }
        }
        // Callers can rely on at least one frame in a returned animation; GifPlayer::Play takes
        // frames.front() unchecked.
        if (mAnimation.frames.empty()) return Fail(error, "no frame");
        return std::move(mAnimation);
    }

private:
    std::nullopt_t Fail(std::string& error, std::string what) {
        error = std::move(what);
        return std::nullopt;
    }

    bool ReadExtension(std::string& error) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(mGif, &code, &block) == GIF_ERROR) {
            error = GifError("reading an extension", mGif->Error);
            return false;
        }
        bool first = true;
        bool looping = false;
        // giflib hands over one sub-block at a time, its length in block[0] and its data from
        // block[1], and null after the last. All are read even when the extension is of no
        // interest, because the next record starts behind them.
        while (block) {
            const int length = block[0];
            if (code == GRAPHICS_EXT_FUNC_CODE && first && length >= 4) {
                GraphicsControlBlock gcb{};
                if (DGifExtensionToGCB(length, block + 1, &gcb) == GIF_OK) {
                    mControl.disposal = gcb.DisposalMode;
                    mControl.delayCentiseconds = gcb.DelayTime;
                    mControl.transparent = gcb.TransparentColor;
                }
            } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
                looping = length == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                           std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
            } else if (looping && length >= 3 && block[1] == 1) {
                // The count is stored low byte first: bytes 44 and 1 give 44 + 1 * 256 = 300.
                mAnimation.loopCount = block[2] | (block[3] << 8);
            }
            first = false;
            if (DGifGetExtensionNext(mGif, &block) == GIF_ERROR) {
                error = GifError("reading an extension", mGif->Error);
                return false;
            }
        }
        return true;
    }

    bool ReadImage(std::string& error) {
        if (DGifGetImageDesc(mGif) == GIF_ERROR) {
            error = GifError("reading a frame header", mGif->Error);
            return false;
        }
        // Counted from 1 and including the frame about to be read, so both limits are tested
        // before its pixels are allocated. With the default limits a canvas of 1024 x 1024 allows
        // 24 frames and fails on the 25th.
        const int frameNumber = static_cast<int>(mAnimation.frames.size()) + 1;
        if (frameNumber > mLimits.maxFrames) {
            error = "more than " + std::to_string(mLimits.maxFrames) + " frames";
            return false;
        }
        if (static_cast<int64_t>(frameNumber) * mAnimation.width * mAnimation.height >
            mLimits.maxTotalPixels) {
            error = "the frames hold more than " + std::to_string(mLimits.maxTotalPixels) +
                    " pixels in all";
            return false;
        }
        const GifImageDesc& desc = mGif->Image;
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : mGif->SColorMap;
        if (!colours || !colours->Colors) {
            error = "frame " + std::to_string(frameNumber) + " has no colour table";
            return false;
        }
        // A frame may not be larger than the canvas (the pixels outside it are read, not kept).
        if (desc.Width <= 0 || desc.Height <= 0 ||
            static_cast<int64_t>(desc.Width) * desc.Height > mLimits.maxCanvasPixels) {
            error = "frame " + std::to_string(frameNumber) + " has a size of " +
                    std::to_string(desc.Width) + " x " + std::to_string(desc.Height);
            return false;
        }

        std::vector<GifPixelType> indices(static_cast<size_t>(desc.Width) * desc.Height);
        for (int row : RowOrder(desc.Height, desc.Interlace)) {
            // Lines arrive in RowOrder but are written at their final row, so Paint can run from
            // top to bottom without knowing about interlacing.
            if (DGifGetLine(mGif, indices.data() + static_cast<size_t>(row) * desc.Width,
                            desc.Width) == GIF_ERROR) {
                error =
                    GifError(("reading frame " + std::to_string(frameNumber)).c_str(), mGif->Error);
                return false;
            }
        }

        std::vector<uint8_t> before;
        // Must be copied before Paint, which overwrites the canvas; the copy is made only for this
        // disposal because it costs a whole canvas.
        if (mControl.disposal == DISPOSE_PREVIOUS) before = mCanvas;
        Paint(desc, *colours, indices);
        GifFrame frame;
        frame.rgba = mCanvas;
        frame.delaySeconds =
            mControl.delayCentiseconds < 2 ? 0.1f : mControl.delayCentiseconds / 100.0f;
        mAnimation.frames.push_back(std::move(frame));

        // Runs after the frame has been stored, so it changes only what the next frame is painted
        // on.
        if (mControl.disposal == DISPOSE_BACKGROUND)
            ClearRect(desc);
        else if (mControl.disposal == DISPOSE_PREVIOUS)
            mCanvas = std::move(before);
        // A control block applies to one image; without this reset the next image would inherit
        // its delay, transparency and disposal.
        mControl = {};
        return true;
    }

    // The order in which the rows of a frame arrive: top to bottom, or the four interlace passes.
    static std::vector<int> RowOrder(int height, bool interlaced) {
        std::vector<int> rows;
        rows.reserve(static_cast<size_t>(height));
        if (!interlaced) {
            for (int y = 0; y < height; ++y) rows.push_back(y);
            return rows;
        }
        // For a height of 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9, each row
        // once.
        constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
        return rows;
    }

    void Paint(const GifImageDesc& desc, const ColorMapObject& colours,
               const std::vector<GifPixelType>& indices) {
        for (int y = 0; y < desc.Height; ++y) {
            const int cy = desc.Top + y;
            if (cy < 0 || cy >= mAnimation.height) continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                if (cx < 0 || cx >= mAnimation.width) continue;
                // Ranges from 0 to 255, so the NO_TRANSPARENT_COLOR value of -1 matches no pixel.
                const int index = indices[static_cast<size_t>(y) * desc.Width + x];
                // Transparent pixels and indices past the table leave the canvas as it is.
                if (index == mControl.transparent || index >= colours.ColorCount) continue;
                const GifColorType& c = colours.Colors[index];
                uint8_t* p = &mCanvas[(static_cast<size_t>(cy) * mAnimation.width + cx) * 4];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
    }

    void ClearRect(const GifImageDesc& desc) {
        // Clips to the canvas: at width 100, Left 90 and Width 20 clear columns 90 to 99. A
        // rectangle wholly outside gives right <= left or bottom <= top, and the loops do nothing.
        const int left = std::max(0, desc.Left), top = std::max(0, desc.Top);
        const int right = std::min(mAnimation.width, desc.Left + desc.Width);
        const int bottom = std::min(mAnimation.height, desc.Top + desc.Height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                std::memset(&mCanvas[(static_cast<size_t>(y) * mAnimation.width + x) * 4], 0, 4);
    }

    GifFileType* mGif;
    const GifLimits& mLimits;
    GifAnimation mAnimation;
    std::vector<uint8_t> mCanvas;
    PendingControl mControl;
};

}  // namespace

float GifAnimation::DurationSeconds() const {
    float total = 0;
    for (const GifFrame& frame : frames) total += frame.delaySeconds;
    return total;
}

size_t GifAnimation::FrameAt(double seconds) const {
    if (frames.empty()) return 0;
    const double duration = DurationSeconds();
    if (seconds <= 0 || duration <= 0) return 0;
    // Only a positive count ends the animation; 0 goes on to the fmod and wraps for good.
    if (loopCount > 0 && seconds >= duration * loopCount) return frames.size() - 1;
    // With delays 0.1 and 0.2 and endless looping, 0.45 s wraps to 0.15; taking off the first
    // delay leaves 0.05, below 0.2, so frame 1 shows.
    double into = std::fmod(seconds, duration);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (into < frames[i].delaySeconds) return i;
        into -= frames[i].delaySeconds;
    }
    // Reached when rounding leaves a remainder at or past the last delay.
    return frames.size() - 1;
}

std::optional<GifAnimation> DecodeGif(std::span<const uint8_t> bytes, std::string& error,
                                      const GifLimits& limits) {
    // giflib keeps a pointer to it in UserData, so it has to live as long as the handle.
    ByteReader reader{bytes};
    int code = 0;
    GifHandle gif(DGifOpen(&reader, &ReadBytes, &code));
    if (!gif) {
        error = GifError("not a GIF", code);
        return std::nullopt;
    }
    return Decoder(gif.get(), limits).Run(error);
}

std::optional<GifAnimation> LoadGifFile(const std::filesystem::path& file, std::string& error,
                                        const GifLimits& limits) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::optional<GifAnimation> animation = DecodeGif(bytes, error, limits);
    if (!animation) error = file.string() + ": " + error;
    return animation;
}

}  // namespace slingball
