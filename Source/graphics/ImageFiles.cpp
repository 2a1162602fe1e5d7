/*
 * Turns PNG, DDS and BMP files into Image objects and writes an Image back out as BMP. Each loader
 * checks the size in the file's header against the limits before it allocates pixels, then fills
 * in either the settings image it was given or a new one named after the file. The loader owns the
 * settings image from the moment of the call: every refusal goes through Reject, which logs,
 * destroys the image and returns null, so a caller must not touch its settings pointer after a
 * null result. Pixels end up in the DefaultAllocator pool, because DestroyImage frees them there.
 */
#include "graphics/ImageFiles.h"

#include <GL/glew.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/DefaultAllocator.h"
#include "objects/BinarySerializer.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

// The pool refuses blocks of 64 MiB or more; a picture must fit below that.
constexpr uint64_t kMaxPixelBytes = (uint64_t(64) << 20) - 64;
// An 8-bit index reaches at most 255, so a palette of this size can be indexed by any pixel byte
// without a range check.
constexpr uint32_t kMaxPaletteEntries = 256;

// The readers' default formats. Core contexts have no unsized sRGB formats.
constexpr uint32_t kDefaultInternalFormat = GL_SRGB8_ALPHA8;
constexpr uint32_t kDefaultPixelFormat = GL_RGBA;

// Both separators count, so "a/b\\c.png" gives "c.png"; a path without either comes back whole.
std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The error_code overload keeps a missing file from throwing. Failure gives 0, which LoadDDS then
// refuses as too short.
uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

// The settings image filled in, or a new one named after the file.
Image* TakeOrMake(const std::string& path, Image* settings) {
    // A settings image keeps the name it came with; only a new one is named after the file.
    if (settings) return settings;
    Image* image = Image::Create();
    image->mName = OString(FileNameOf(path).c_str());
    return image;
}

// The RGBA readers keep formats from a settings file only when it gives them.
bool IsS3tcFormat(uint32_t format) {
    switch (format) {
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT: return true;
    default: return false;
    }
}

// PNG and BMP always give plain 8-bit RGBA: a settings file that calls the pixels
// compressed (or names a block format) would send them down the compressed upload,
// which reads them as blocks of another size.
void SetRgbaFormats(Image& image, const std::string& path) {
    // Either sign is enough: the flag may be set with a plain format, or a block format named
    // without the flag.
    if (image.mbCompressed || IsS3tcFormat(image.mnInternalFormat)) {
        LoggerSystem::Log(eLogKind_Warning,
                          "Image: the settings of \"%s\" call its pixels compressed, but the file holds plain RGBA; "
                          "they are used as RGBA\n",
                          path.c_str());
        image.mbCompressed = false;
        // Zero stands for "not given", so the test below puts the default in its place. A plain
        // format from the settings survives even when the compressed flag was wrong.
        if (IsS3tcFormat(image.mnInternalFormat)) image.mnInternalFormat = 0;
    }
    if (image.mnInternalFormat == 0) image.mnInternalFormat = kDefaultInternalFormat;
    if (image.mnPixelFormat == 0) image.mnPixelFormat = kDefaultPixelFormat;
    // These are set whatever the settings say, because the PNG and BMP loaders size their buffers
    // as one level of four bytes per pixel.
    image.mnBytesPerPixel = 4;
    image.mnLevels = 1;
    image.mnDataType = Image::kUnsignedByte;
}

// Takes ownership of the image, which may be null when the caller gave no settings and none has
// been made yet. The null result lets a loader log, clean up and leave in one return statement.
Image* Reject(Image* image, const std::string& path, const char* why) {
    LoggerSystem::Log(eLogKind_Error, "Image: \"%s\" rejected: %s\n", path.c_str(), why);
    DestroyImage(image);
    return nullptr;
}

// The zero fill matters to LoadBMP: rows that a short file never delivers stay zero in all four
// channels.
uint8_t* AllocatePixels(uint64_t bytes) {
    auto* pixels = static_cast<uint8_t*>(DefaultAllocator<void>::Alloc(bytes));
    std::memset(pixels, 0, bytes);
    return pixels;
}

// A BinarySerializer that counts what it has read, so a reader knows where it is.
class CountingReader {
public:
    explicit CountingReader(const std::string& path) : mSerial(path.c_str(), BinarySerializer::eMode_Read) {}
    bool IsOpen() const { return mSerial.IsOpen(); }
    bool IsEnd() const { return mSerial.IsEnd(); }
    uint64_t GetPosition() const { return mnPosition; }

    template <typename T>
    T Read() {
        // Starts from zero so that a read which delivers nothing does not hand back an
        // uninitialised value.
        T value{};
        Bytes(&value, sizeof(T));
        return value;
    }
    void Bytes(void* destination, uint64_t count) {
        mSerial.ReadBytes(destination, count);
        // A read that runs into the end is not counted, so the position then stays where that read
        // began.
        if (!mSerial.IsEnd()) mnPosition += count;
    }
    // Skips forward; stops at the end of the file.
    void Skip(uint64_t count) {
        // Reads and discards instead of seeking, so that Bytes keeps the position and the end
        // state right. Skipping 10000 bytes takes reads of 4096, 4096 and 1808.
        char scratch[4096];
        while (count > 0 && !mSerial.IsEnd()) {
            const uint64_t n = std::min<uint64_t>(count, sizeof(scratch));
            Bytes(scratch, n);
            count -= n;
        }
    }

private:
    BinarySerializer mSerial;
    uint64_t mnPosition = 0;
};

} // namespace

// A DXT1 block of 4x4 pixels takes 8 bytes, a DXT3 or DXT5 block 16. Plain formats also get 16,
// which does no harm in LoadDDS because ImageLevelBytes ignores the block size when compressed is
// false.
uint32_t CompressedBlockBytes(uint32_t internalFormat) {
    return internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT || internalFormat == GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT
               ? 8
               : 16;
}

uint64_t ImageLevelBytes(uint32_t width, uint32_t height, uint32_t levels, bool compressed, uint32_t blockBytes,
                         uint32_t bytesPerPixel) {
    // Sums in 64 bits so that large sides do not wrap. An 8x8 DXT1 picture with 3 levels gives
    // 2*2*8 + 1*1*8 + 1*1*8 = 48 bytes: the 2x2 level still fills a whole block. Uncompressed at 4
    // bytes per pixel it gives 256 + 64 + 16 = 336.
    uint64_t total = 0;
    uint64_t w = width;
    uint64_t h = height;
    // Stops once either side halves to zero, so a huge level count from a file header costs only a
    // few rounds. An 8x2 picture counts 8x2 and 4x1, then ends.
    for (uint32_t i = 0; i < levels && w != 0 && h != 0; ++i, w /= 2, h /= 2) {
        total += compressed ? ((h + 3) / 4) * ((w + 3) / 4) * blockBytes : w * h * bytesPerPixel;
    }
    return total;
}

// ---- PNG --------------------------------------------------------------------

Image* LoadPNG(const std::string& path, Image* settings) {
    unsigned char* file = nullptr;
    size_t fileSize = 0;
    // By default lodepng allocates with malloc, so its buffers go back through std::free and not
    // to the pool.
    if (lodepng_load_file(&file, &fileSize, path.c_str()) != 0) {
        std::free(file);
        return Reject(settings, path, "cannot be read");
    }
    unsigned width = 0;
    unsigned height = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    // Inspecting reads the header without decoding pixels. The state is cleaned up before the
    // result is tested, so both outcomes release it.
    const unsigned inspected = lodepng_inspect(&width, &height, &state, file, fileSize);
    lodepng_state_cleanup(&state);
    if (inspected != 0) {
        std::free(file);
        return Reject(settings, path, lodepng_error_text(inspected));
    }
    // Checked before decoding, so a hostile header cannot ask for a huge buffer.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
        uint64_t(width) * height * 4 > kMaxPixelBytes) {
        std::free(file);
        return Reject(settings, path, "size out of range");
    }
    unsigned char* decoded = nullptr;
    // Converts whatever colour type the file has to 8-bit RGBA, which is what makes width * height
    // * 4 the right size below.
    const unsigned error = lodepng_decode32(&decoded, &width, &height, file, fileSize);
    std::free(file);
    if (error != 0 || decoded == nullptr) {
        std::free(decoded);
        return Reject(settings, path, lodepng_error_text(error));
    }
    Image* image = TakeOrMake(path, settings);
    image->mnWidth = width;
    image->mnHeight = height;
    SetRgbaFormats(*image, path);
    image->mnPixelBytes = uint64_t(width) * height * 4;
    // The decoded buffer is copied, not adopted: DestroyImage returns mpPixels to the pool, which
    // must not receive malloc memory.
    image->mpPixels = static_cast<uint8_t*>(DefaultAllocator<void>::Alloc(image->mnPixelBytes));
    std::memcpy(image->mpPixels, decoded, image->mnPixelBytes);
    std::free(decoded);
    return image;
}

// ---- DDS --------------------------------------------------------------------

Image* LoadDDS(const std::string& path, Image* settings) {
    CountingReader reader(path);
    if (!reader.IsOpen()) return Reject(settings, path, "cannot be opened");
    // Needed later to compare the pixel data the header promises with what the file can hold,
    // before anything is allocated.
    const uint64_t fileSize = FileSize(path);

    uint32_t header[19] = {}; // magic to the end of the reserved words: 76 bytes
    reader.Bytes(header, sizeof(header));
    if (reader.IsEnd() || std::memcmp(&header[0], "DDS ", 4) != 0) return Reject(settings, path, "no DDS header");
    // Height comes before width in a DDS header. Word 7 is the mip level count, where 0 means just
    // the base level.
    const uint32_t height = header[3];
    const uint32_t width = header[4];
    const uint32_t levels = header[7] == 0 ? 1 : header[7];
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return Reject(settings, path, "size out of range");

    // From here on a refusal must pass image, not settings, or a newly made image would leak.
    Image* image = TakeOrMake(path, settings);
    image->mnWidth = width;
    image->mnHeight = height;
    image->mnLevels = levels;
    image->mnDataType = Image::kUnsignedByte;
    // Each accepted format below sets these three again, for a settings image too. So a DDS file
    // decides its own formats, unlike PNG and BMP, where plain formats from the settings are kept.
    if (!settings) {
        image->mnBytesPerPixel = 4;
        image->mnInternalFormat = 0;
        image->mnPixelFormat = 0;
    }

    uint32_t pixelFormat[4] = {}; // size, flags, four-character code, RGB bit count
    reader.Bytes(pixelFormat, sizeof(pixelFormat));
    // Passes the channel masks and the remaining header words: 76 + 16 + 36 = 128 bytes, where the
    // pixel data starts.
    reader.Skip(36);
    if (reader.IsEnd()) return Reject(image, path, "header cut short");

    const uint32_t flags = pixelFormat[1];
    const uint32_t code = pixelFormat[2];
    const uint32_t bitCount = pixelFormat[3];
    // Copies the characters into an integer the same way the code was read from the file, so the
    // comparison does not depend on byte order.
    auto FourCC = [](const char* text) {
        uint32_t value;
        std::memcpy(&value, text, 4);
        return value;
    };
    // This flag says that the four-character code is valid; without it the bit count describes the
    // pixels.
    if (flags & 0x4) {
        image->mbCompressed = true;
        image->mnPixelFormat = GL_RGBA;
        image->mnBytesPerPixel = 4;
        // The blocks are the same either way; mbLinear only decides whether the GPU treats the
        // colours as linear or as sRGB. It has to be set before loading, since the format is
        // chosen here.
        const bool linear = image->mbLinear;
        if (code == FourCC("DXT1")) {
            image->mnInternalFormat = linear ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT;
        } else if (code == FourCC("DXT3")) {
            image->mnInternalFormat = linear ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT : GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT;
        } else if (code == FourCC("DXT5")) {
            image->mnInternalFormat = linear ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT;
        } else if (code == FourCC("DX10")) {
            reader.Skip(20);
            return Reject(image, path, "extended DX10 header not supported");
        } else {
            return Reject(image, path, "unsupported four-character code");
        }
    } else {
        // Also clears a flag set by the settings, since the file holds plain pixels.
        image->mbCompressed = false;
        switch (bitCount) {
        case 32:
            image->mnInternalFormat = GL_RGBA;
            image->mnPixelFormat = GL_RGBA;
            image->mnBytesPerPixel = 4;
            break;
        case 24:
            image->mnInternalFormat = GL_RGB;
            image->mnPixelFormat = GL_RGB;
            image->mnBytesPerPixel = 3;
            break;
        case 8:
            // Core contexts have no luminance: one red channel, swizzled to grey.
            image->mnInternalFormat = GL_R8;
            image->mnPixelFormat = GL_RED;
            image->mnBytesPerPixel = 1;
            break;
        default:
            return Reject(image, path, "unsupported bit count");
        }
    }

    // The buffer holds exactly what the upload reads, level by level.
    const uint64_t bytes = ImageLevelBytes(width, height, levels, image->mbCompressed,
                                           CompressedBlockBytes(image->mnInternalFormat), image->mnBytesPerPixel);
    if (bytes > kMaxPixelBytes) return Reject(image, path, "pixel data too large");
    // The first test guards the unsigned subtraction, which would wrap to a huge number. A 4x4
    // DXT1 picture with one level needs 8 bytes after the 128-byte header, so a 135-byte file is
    // refused here, before the allocation.
    if (fileSize < reader.GetPosition() || fileSize - reader.GetPosition() < bytes)
        return Reject(image, path, "pixel data cut short");
    image->mpPixels = AllocatePixels(bytes);
    image->mnPixelBytes = bytes;
    reader.Bytes(image->mpPixels, bytes);
    if (reader.IsEnd()) return Reject(image, path, "pixel data cut short");
    return image;
}

// ---- BMP --------------------------------------------------------------------

Image* LoadBMP(const std::string& path, Image* settings) {
    CountingReader reader(path);
    if (!reader.IsOpen()) return Reject(settings, path, "cannot be opened");

    // Fields are read one at a time because the file packs them: the 4-byte size follows the
    // 2-byte type directly, where a plain struct would have padding. Together they make 14 + 40 =
    // 54 bytes.
    const uint16_t type = reader.Read<uint16_t>();
    reader.Read<uint32_t>(); // file size
    reader.Read<uint32_t>(); // reserved
    const uint32_t dataOffset = reader.Read<uint32_t>();
    const uint32_t infoSize = reader.Read<uint32_t>();
    const int32_t width = reader.Read<int32_t>();
    const int32_t height = reader.Read<int32_t>();
    reader.Read<uint16_t>(); // planes
    const uint16_t bits = reader.Read<uint16_t>();
    const uint32_t compression = reader.Read<uint32_t>();
    reader.Read<uint32_t>(); // image size
    reader.Read<uint32_t>(); // horizontal resolution
    reader.Read<uint32_t>(); // vertical resolution
    const uint32_t coloursUsed = reader.Read<uint32_t>();
    reader.Read<uint32_t>(); // important colours
    // Longer info headers add fields after the first 40 bytes; one of 124 bytes leaves 84 to skip.
    // The palette is read next, so the reader must stand behind them.
    if (infoSize > 40) reader.Skip(infoSize - 40);

    // The letters "BM" read as a little-endian number: 'B' is 0x42 and sits in the low byte.
    if (type != 0x4D42) return Reject(settings, path, "not a BMP file");
    if (compression != 0) return Reject(settings, path, "compressed BMP not supported");
    if (bits != 8 && bits != 24 && bits != 32) return Reject(settings, path, "unsupported bits per pixel");
    // A negative height is a top-down picture of |height| rows.
    const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    // The width is tested for sign before it is cast to unsigned. The height was widened before
    // negation, so even -2147483648 becomes a proper row count, and the limits here then refuse
    // it.
    if (width <= 0 || rows == 0 || uint64_t(width) > kMaxImageSide || rows > kMaxImageSide ||
        uint64_t(width) * rows * 4 > kMaxPixelBytes)
        return Reject(settings, path, "size out of range");
    const bool topDown = height < 0;

    uint8_t palette[kMaxPaletteEntries][4] = {};
    if (bits == 8) {
        // 0 means a full palette; indices without an entry give 0.
        const uint32_t entries = coloursUsed == 0 ? kMaxPaletteEntries : std::min(coloursUsed, kMaxPaletteEntries);
        for (uint32_t i = 0; i < entries && !reader.IsEnd(); ++i) {
            uint8_t bgra[4];
            reader.Bytes(bgra, 4);
            // The file stores blue first. Swapping once here lets the row loop copy a finished
            // RGBA entry for each index.
            palette[i][0] = bgra[2];
            palette[i][1] = bgra[1];
            palette[i][2] = bgra[0];
            palette[i][3] = bgra[3];
        }
    }
    // Pixels may start later than the headers and palette end: with an offset of 70 and the reader
    // at 54, 16 bytes are skipped. The reader cannot go back, so a smaller offset is ignored.
    if (reader.GetPosition() < dataOffset) reader.Skip(dataOffset - reader.GetPosition());

    Image* image = TakeOrMake(path, settings);
    image->mnWidth = static_cast<uint32_t>(width);
    image->mnHeight = static_cast<uint32_t>(rows);
    SetRgbaFormats(*image, path);
    const uint64_t w = static_cast<uint64_t>(width);
    image->mnPixelBytes = w * rows * 4;
    image->mpPixels = AllocatePixels(image->mnPixelBytes);

    const uint64_t bytesPerPixel = bits / 8;
    // File rows are padded to a multiple of 4 bytes. A 24-bit row of 5 pixels has 15 bytes and 1
    // of padding; with 4 pixels it has 12, and the outer remainder turns 4 into 0.
    const uint64_t padding = bits == 32 ? 0 : (4 - (w * bytesPerPixel) % 4) % 4;
    std::vector<uint8_t> row(w * bytesPerPixel);
    for (uint64_t r = 0; r < rows && !reader.IsEnd(); ++r) {
        reader.Bytes(row.data(), row.size());
        reader.Skip(padding);
        // 8-bit rows keep the file's order; the others come out top row first.
        const uint64_t target = (bits == 8 || topDown) ? r : rows - 1 - r;
        // For a 24-bit bottom-up picture of 3 rows, the first file row goes to row 2 and the last
        // to row 0.
        uint8_t* out = image->mpPixels + target * w * 4;
        for (uint64_t x = 0; x < w; ++x, out += 4) {
            const uint8_t* in = row.data() + x * bytesPerPixel;
            if (bits == 8) {
                std::memcpy(out, palette[in[0]], 4);
            } else {
                // Files hold blue, green, red. A 24-bit pixel has no alpha, so it is made opaque.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = bits == 32 ? in[3] : 255;
            }
        }
    }
    if (reader.IsEnd())
        LoggerSystem::Log(eLogKind_Warning, "Image: \"%s\" ends before its last row; the rest is left black\n",
                          path.c_str());
    return image;
}

bool WriteBMP(const std::string& path, const Image& image) {
    const uint32_t bpp = image.mnBytesPerPixel;
    if (bpp != 1 && bpp != 3 && bpp != 4) {
        LoggerSystem::Log(eLogKind_Error, "Image: cannot write \"%s\": %u bytes per pixel\n", path.c_str(), bpp);
        return false;
    }
    const uint64_t w = image.mnWidth;
    const uint64_t h = image.mnHeight;
    // The byte count is checked against the full size so that the row loop below stays inside the
    // buffer. More bytes than needed are accepted, and only the first w * h pixels are written.
    if (image.mpPixels == nullptr || image.mnPixelBytes < w * h * bpp || w > kMaxImageSide || h > kMaxImageSide) {
        LoggerSystem::Log(eLogKind_Error, "Image: cannot write \"%s\": no pixels of its size\n", path.c_str());
        return false;
    }
    // One-channel pixels are written as three equal bytes, so d is 3 or 4. Rows round up to 4
    // bytes: 5 pixels of 3 bytes give (15 + 3) / 4 * 4 = 16.
    const uint64_t d = std::max<uint32_t>(bpp, 3);
    const uint64_t rowSize = (w * d + 3) / 4 * 4;

    BinarySerializer serial(path.c_str(), BinarySerializer::eMode_Write);
    if (!serial.IsOpen()) return false;
    // The casts fix the width of each field, and the file header of 14 bytes plus the info header
    // of 40 must add up to the data offset of 54. The positive height announces bottom-up rows,
    // which the loop below has to match.
    serial << uint8_t('B') << uint8_t('M') << uint32_t(54 + rowSize * h) << uint32_t(0) << uint32_t(54)
           << uint32_t(40) << int32_t(w) << int32_t(h) << uint16_t(1) << uint16_t(d * 8) << uint32_t(0)
           << uint32_t(rowSize * h) << uint32_t(0) << uint32_t(0) << uint32_t(0) << uint32_t(0);
    // The loop writes w * d bytes of each row and never the padding behind them, which therefore
    // stays zero.
    std::vector<uint8_t> row(rowSize, 0);
    // Writes the bottom row first. Counting from h down to 1 and using r - 1 keeps the unsigned
    // counter from wrapping below zero.
    for (uint64_t r = h; r > 0; --r) {
        const uint8_t* in = image.mpPixels + (r - 1) * w * bpp;
        uint8_t* out = row.data();
        for (uint64_t x = 0; x < w; ++x, in += bpp) {
            if (bpp == 1) {
                *out++ = in[0];
                *out++ = in[0];
                *out++ = in[0];
            } else {
                // Red, green, blue become blue, green, red; alpha stays last.
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
                if (bpp == 4) *out++ = in[3];
            }
        }
        serial.WriteBytes(row.data(), row.size());
    }
    // Once the file is open, the result rests on Close alone.
    return serial.Close();
}

} // namespace Quorvane
