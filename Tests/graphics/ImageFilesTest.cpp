// The image readers and the BMP writer on byte-built files: the layouts they must
// read, the hostile headers they must refuse, and the writer's exact bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/Image.h"
#include "graphics/ImageFiles.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// GL_SRGB8_ALPHA8, with GL_RGBA below it. The readers put OpenGL's own numbers in the image, so
// these must match the GL standard.
constexpr uint32_t kSrgb8Alpha8 = 0x8C43;
constexpr uint32_t kRgba = 0x1908;

// Images from the readers must go back through DestroyImage, not plain delete. The stack images in
// the writer tests borrow their pixels and never pass through here.
struct ImageDeleter {
    void operator()(Image* image) const { DestroyImage(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

class ImageFiles : public ::testing::Test {
protected:
    // The logger is shared by the whole process, so its former output is kept and put back in
    // TearDown; otherwise later tests would lose their log lines too.
    void SetUp() override { mpOldOutput = LoggerSystem::GetInstance()->SetOutput(&Drop); }
    void TearDown() override { LoggerSystem::GetInstance()->SetOutput(mpOldOutput); }
    static void Drop(const std::string&) {}

    std::string Write(const std::string& name, const Bytes& bytes) { return mDir.Write(name, AsString(bytes)).string(); }
    // Each call overwrites the same t.bmp, so the image must not depend on the file after loading.
    // A settings image is handed over to the reader, which returns that same object on success;
    // the caller must not free it separately.
    ImagePtr Bmp(const BmpSpec& spec, Image* settings = nullptr) {
        return ImagePtr(LoadBMP(Write("t.bmp", BmpBytes(spec)), settings));
    }
    ImagePtr Dds(const DdsSpec& spec, Image* settings = nullptr) {
        return ImagePtr(LoadDDS(Write("t.dds", DdsBytes(spec)), settings));
    }
    // Valid only for images with 4 bytes a pixel, rows without padding and a position inside the
    // image. Row 0 is the top one. The 64-bit cast keeps the offset from wrapping.
    static Bytes Pixel(const Image& image, uint32_t x, uint32_t y) {
        const uint8_t* p = image.mpPixels + (uint64_t(y) * image.mnWidth + x) * 4;
        return Bytes(p, p + 4);
    }

    TempDir mDir;
    LoggerSystem::OutputFunc mpOldOutput = nullptr;
};

// Expected colours in the order the readers deliver, red first and alpha last; the file bytes in
// the tests are blue first.
const Bytes kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255},
            kWhite = {255, 255, 255, 255};

} // namespace

TEST_F(ImageFiles, Bmp24BitBottomUpComesOutTopRowFirst) {
    BmpSpec spec;
    spec.mnWidth = 2;
    spec.mnHeight = 2;
    // Bottom row blue, red; top row green, white (BGR), each padded to 8 bytes.
    spec.mPixels = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    // Two pixels take 6 bytes and BMP rows are filled up to a multiple of 4, hence 8. The stored
    // alpha is missing at 24 bits, so the reader supplies 255.
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mnWidth, 2u);
    EXPECT_EQ(image->mnHeight, 2u);
    EXPECT_EQ(image->mnBytesPerPixel, 4u);
    EXPECT_EQ(image->mnLevels, 1u);
    // Without settings, the formats fall back to these defaults and the name is the file name
    // without its folder.
    EXPECT_EQ(image->mnInternalFormat, kSrgb8Alpha8);
    EXPECT_EQ(image->mnPixelFormat, kRgba);
    EXPECT_EQ(image->mName, "t.bmp");
    EXPECT_EQ(Pixel(*image, 0, 0), kGreen);
    EXPECT_EQ(Pixel(*image, 1, 0), kWhite);
    EXPECT_EQ(Pixel(*image, 0, 1), kBlue);
    EXPECT_EQ(Pixel(*image, 1, 1), kRed);
}

TEST_F(ImageFiles, Bmp24BitSkipsRowPadding) {
    BmpSpec spec;
    spec.mnWidth = 3;
    spec.mnHeight = 2;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) spec.mPixels.insert(spec.mPixels.end(), {uint8_t(x), uint8_t(10 * row), 7});
        // Three pixels take 9 bytes, so 3 more complete the row to 12. The filler is 0xEE rather
        // than 0 so that a reader which failed to skip it would show wrong colours in the second
        // stored row.
        spec.mPixels.insert(spec.mPixels.end(), {0xEE, 0xEE, 0xEE});
    }
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    for (uint32_t x = 0; x < 3; ++x) {
        // The first stored row, with green 0, is the bottom one and so lands at y 1; the second,
        // with green 10, lands at y 0. The stored bytes x, green, 7 come out reversed as 7, green,
        // x.
        EXPECT_EQ(Pixel(*image, x, 1), (Bytes{7, 0, uint8_t(x), 255})) << x;
        EXPECT_EQ(Pixel(*image, x, 0), (Bytes{7, 10, uint8_t(x), 255})) << x;
    }
}

TEST_F(ImageFiles, BmpNegativeHeightIsTopDownAndNotFlipped) {
    BmpSpec spec;
    spec.mnWidth = 1;
    // The sign gives only the row order; the image height is the absolute value, 2. At 32 bits a
    // row is always a multiple of 4 bytes, so no padding is needed.
    spec.mnHeight = -2;
    spec.mnBits = 32;
    spec.mPixels = {0, 0, 255, 10, 255, 0, 0, 20}; // first row red, second blue (BGRA)
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mnHeight, 2u);
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{255, 0, 0, 10}));
    EXPECT_EQ(Pixel(*image, 0, 1), (Bytes{0, 0, 255, 20}));
}

TEST_F(ImageFiles, Bmp32BitKeepsAlphaAndFlipsRows) {
    BmpSpec spec;
    spec.mnWidth = 1;
    spec.mnHeight = 2;
    spec.mnBits = 32;
    spec.mPixels = {1, 2, 3, 4, 5, 6, 7, 8};
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    // The second stored pixel, 5 6 7 8, is the top one. Blue and red change places to give 7 6 5,
    // and the 8 stays as alpha instead of being replaced by 255.
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{7, 6, 5, 8}));
    EXPECT_EQ(Pixel(*image, 0, 1), (Bytes{3, 2, 1, 4}));
}

TEST_F(ImageFiles, Bmp8BitPaletteGivesItsFourthByteAsAlphaAndKeepsFileRowOrder) {
    BmpSpec spec;
    spec.mnWidth = 5;
    spec.mnHeight = 2;
    spec.mnBits = 8;
    spec.mnColoursUsed = 4;
    // Entries are blue, green, red and a fourth byte, so entry 3, stored as 9 8 7 0, gives 7 8 9
    // 0. The fourth byte is passed on as it is, which is why alpha is 0 throughout this test.
    spec.mPalette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 8, 7, 0};
    // Index 200 has no entry and gives 0. Rows of 5 bytes pad to 8.
    spec.mPixels = {0, 1, 2, 3, 200, 0, 0, 0, 3, 3, 3, 3, 3, 0, 0, 0};
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    // Unlike the 24-bit and 32-bit images, a positive height does not turn the rows round here:
    // the first stored row, 0 1 2 3 200, is row 0 of the result.
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{255, 0, 0, 0}));
    EXPECT_EQ(Pixel(*image, 1, 0), (Bytes{0, 255, 0, 0}));
    EXPECT_EQ(Pixel(*image, 2, 0), (Bytes{0, 0, 255, 0}));
    EXPECT_EQ(Pixel(*image, 3, 0), (Bytes{7, 8, 9, 0}));
    EXPECT_EQ(Pixel(*image, 4, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(*image, 0, 1), (Bytes{7, 8, 9, 0}));
}

TEST_F(ImageFiles, Bmp8BitWithColoursUsedZeroReadsAFullPalette) {
    BmpSpec spec;
    spec.mnBits = 8;
    // In a BMP header 0 colours used means the full 256 at this depth. Taken literally, it would
    // leave index 255 without an entry, and the pixel would come out as zeros like index 200 in
    // the test before.
    spec.mnColoursUsed = 0;
    spec.mPalette.resize(256 * 4, 0);
    spec.mPalette[255 * 4 + 2] = 200; // red of entry 255
    spec.mPalette[255 * 4 + 3] = 255;
    spec.mPixels = {255, 0, 0, 0};
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{200, 0, 0, 255}));
}

TEST_F(ImageFiles, BmpWithA124ByteInfoHeaderIsRead) {
    BmpSpec spec;
    // The larger header moves the pixels from byte 54 to 14 + 124 = 138, so a reader with a fixed
    // start would take header bytes for colours.
    spec.mnInfoSize = 124;
    spec.mPixels = {30, 20, 10, 0};
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{10, 20, 30, 255}));
}

TEST_F(ImageFiles, BmpHonoursThePixelDataOffset) {
    BmpSpec spec;
    // The start of the pixels comes from the file header's offset field, not from where the
    // headers happen to end.
    spec.mnDataOffset = 100;
    spec.mPixels = {30, 20, 10, 0};
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{10, 20, 30, 255}));
}

// Every case changes the size, depth or compression of a spec that otherwise loads. Missing pixel
// data is no ground for refusal in a BMP, so the huge sizes have to be refused from the header,
// before memory is set aside. INT32_MIN is special because its absolute value does not fit in 32
// bits.
TEST_F(ImageFiles, BmpRejectsWhatItCannotRead) {
    struct Case {
        const char* what;
        void (*change)(BmpSpec&);
    } cases[] = {
        {"run-length compression", [](BmpSpec& s) { s.mnCompression = 1; }},
        {"16 bits per pixel", [](BmpSpec& s) { s.mnBits = 16; }},
        {"4 bits per pixel", [](BmpSpec& s) { s.mnBits = 4; }},
        {"width 0", [](BmpSpec& s) { s.mnWidth = 0; }},
        {"negative width", [](BmpSpec& s) { s.mnWidth = -3; }},
        {"height 0", [](BmpSpec& s) { s.mnHeight = 0; }},
        {"huge width", [](BmpSpec& s) { s.mnWidth = 0x7FFFFFFF; }},
        {"huge negative height", [](BmpSpec& s) { s.mnHeight = INT32_MIN; }},
        {"4096 x 4096 (64 MiB)", [](BmpSpec& s) { s.mnWidth = s.mnHeight = 4096; }},
    };
    for (const Case& c : cases) {
        BmpSpec spec;
        spec.mPixels = {1, 2, 3, 0};
        c.change(spec);
        EXPECT_FALSE(Bmp(spec)) << c.what;
    }
    Bytes notBmp = BmpBytes(BmpSpec{});
    notBmp[0] = 'X';
    EXPECT_FALSE(LoadBMP(Write("x.bmp", notBmp), nullptr));
    // Four bytes with the right signature: the reader must notice that the rest of the header is
    // missing.
    EXPECT_FALSE(LoadBMP(Write("short.bmp", Bytes{'B', 'M', 1, 2}), nullptr));
    EXPECT_FALSE(LoadBMP((mDir.Path() / "missing.bmp").string(), nullptr));
}

TEST_F(ImageFiles, BmpCutShortFillsTheRestWithZeros) {
    BmpSpec spec;
    spec.mnWidth = 1;
    spec.mnHeight = 3;
    spec.mPixels = {1, 2, 3, 0}; // one row of three
    ImagePtr image = Bmp(spec);
    ASSERT_TRUE(image);
    // The one stored row is the bottom one, so it appears at y 2. The rows that were never read
    // stay all zero, alpha included, since the 255 is only added to pixels that were converted.
    EXPECT_EQ(Pixel(*image, 0, 2), (Bytes{3, 2, 1, 255}));
    EXPECT_EQ(Pixel(*image, 0, 0), (Bytes{0, 0, 0, 0}));
}

TEST_F(ImageFiles, SettingsFormatsAreKeptUnlessZero) {
    BmpSpec spec;
    spec.mPixels = {1, 2, 3, 0};
    Image* settings = Image::Create();
    settings->mName = "Named";
    settings->mnInternalFormat = 0x8058; // GL_RGBA8
    settings->mbLinear = true;
    ImagePtr image = Bmp(spec, settings);
    // The reader fills in the settings object and returns it, so the test and the smart pointer
    // speak of one image with one owner.
    ASSERT_EQ(image.get(), settings);
    EXPECT_EQ(image->mName, "Named");
    EXPECT_EQ(image->mnInternalFormat, 0x8058u);
    EXPECT_EQ(image->mnPixelFormat, kRgba); // missing in the settings: the default
    EXPECT_TRUE(image->mbLinear);
}

TEST_F(ImageFiles, DdsCompressedFormatsFollowTheCodeAndTheLinearFlag) {
    struct Case {
        const char* code;
        bool linear;
        uint32_t format;
    } cases[] = {
        {"DXT1", false, 0x8C4D}, {"DXT1", true, 0x83F1}, {"DXT3", false, 0x8C4E},
        {"DXT3", true, 0x83F2},  {"DXT5", false, 0x8C4F}, {"DXT5", true, 0x83F3},
    };
    // Colour data counts as sRGB unless the settings say linear, so each code maps to two GL
    // formats. The 16 data bytes hold one block of any of them: DXT1 needs 8, DXT3 and DXT5 need
    // 16.
    for (const Case& c : cases) {
        DdsSpec spec;
        spec.mpFourCC = c.code;
        spec.mnDataBytes = 16;
        Image* settings = nullptr;
        if (c.linear) {
            // Only the linear flag is set; the format stays 0, which leaves the reader free to
            // choose it from the code.
            settings = Image::Create();
            settings->mbLinear = true;
        }
        ImagePtr image = Dds(spec, settings);
        ASSERT_TRUE(image) << c.code;
        EXPECT_EQ(image->mnInternalFormat, c.format) << c.code << c.linear;
        EXPECT_TRUE(image->mbCompressed);
        EXPECT_EQ(image->mnPixelFormat, kRgba);
        EXPECT_EQ(image->mnLevels, 1u) << "mip map count 0 counts as 1";
    }
}

TEST_F(ImageFiles, DdsBufferHoldsEveryLevelTheUploadReads) {
    DdsSpec spec;
    spec.mnWidth = spec.mnHeight = 64;
    spec.mpFourCC = "DXT5";
    spec.mnMipCount = 7;
    // One term for each level from 64 down to 1. The first is 16 x 16 blocks of 16 bytes, or 4096.
    // The levels of 4, 2 and 1 pixels each still take a whole block, so the sum ends in three
    // times 16, giving 5488.
    spec.mnDataBytes = 4096 + 1024 + 256 + 64 + 16 + 16 + 16;
    ImagePtr image = Dds(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mnLevels, 7u);
    EXPECT_EQ(image->mnPixelBytes, spec.mnDataBytes);
    // Reading the last byte shows that the data reaches the end of the buffer and not just that
    // the size was computed.
    EXPECT_EQ(image->mpPixels[spec.mnDataBytes - 1], spec.mnFill);

    // The file still carries all 5488 bytes, but with one level declared only the first 4096 are
    // kept.
    spec.mnMipCount = 1;
    image = Dds(spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mnPixelBytes, 4096u);
}

TEST_F(ImageFiles, DdsUncompressedFormatsByBitCount) {
    struct Case {
        uint32_t bits;
        uint32_t internal, pixel, bytesPerPixel;
    } cases[] = {
        {32, 0x1908, 0x1908, 4},
        {24, 0x1907, 0x1907, 3},
        {8, 0x8229, 0x1903, 1}, // GL_R8 and GL_RED: core has no luminance
    };
    for (const Case& c : cases) {
        DdsSpec spec;
        spec.mpFourCC = nullptr;
        spec.mnBitCount = c.bits;
        spec.mnWidth = 3; // odd rows of 3- and 1-byte pixels
        spec.mnHeight = 2;
        // DDS rows are taken without padding, unlike BMP rows: 3 x 2 pixels at 24 bits are 18
        // bytes, not 24.
        spec.mnDataBytes = 3 * 2 * (c.bits / 8);
        ImagePtr image = Dds(spec);
        ASSERT_TRUE(image) << c.bits;
        EXPECT_FALSE(image->mbCompressed);
        EXPECT_EQ(image->mnInternalFormat, c.internal) << c.bits;
        EXPECT_EQ(image->mnPixelFormat, c.pixel) << c.bits;
        EXPECT_EQ(image->mnBytesPerPixel, c.bytesPerPixel) << c.bits;
        EXPECT_EQ(image->mnPixelBytes, spec.mnDataBytes) << c.bits;
    }
}

// A DDS file is held to its declared size: one that ends before its last level is refused, where a
// short BMP is filled with zeros. The largest side is 16384, so 16385 is the first to fail. A mip
// count of 0xFFFFFFFF must not make the size sum run on for billions of steps.
TEST_F(ImageFiles, DdsRejectsWhatItCannotRead) {
    struct Case {
        const char* what;
        void (*change)(DdsSpec&);
    } cases[] = {
        {"extended header", [](DdsSpec& s) { s.mpFourCC = "DX10"; }},
        {"unknown code", [](DdsSpec& s) { s.mpFourCC = "ATI2"; }},
        {"16-bit uncompressed", [](DdsSpec& s) { s.mpFourCC = nullptr; s.mnBitCount = 16; }},
        {"width 0", [](DdsSpec& s) { s.mnWidth = 0; }},
        {"height 0", [](DdsSpec& s) { s.mnHeight = 0; }},
        {"width above 16384", [](DdsSpec& s) { s.mnWidth = 16385; }},
        {"file shorter than its levels", [](DdsSpec& s) { s.mnMipCount = 3; s.mnWidth = s.mnHeight = 16; }},
        {"huge mip count, short file", [](DdsSpec& s) { s.mnMipCount = 0xFFFFFFFF; s.mnWidth = 16384; }},
    };
    for (const Case& c : cases) {
        DdsSpec spec;
        c.change(spec);
        EXPECT_FALSE(Dds(spec)) << c.what;
    }
    Bytes bad = DdsBytes(DdsSpec{});
    bad[0] = 'X';
    EXPECT_FALSE(LoadDDS(Write("bad.dds", bad), nullptr));
    EXPECT_FALSE(LoadDDS(Write("short.dds", Bytes{'D', 'D', 'S', ' ', 0}), nullptr));
    // The settings image is passed without keeping a pointer, so on failure too its release is the
    // reader's business.
    EXPECT_FALSE(LoadDDS((mDir.Path() / "missing.dds").string(), Image::Create()));
}

TEST_F(ImageFiles, LevelSizesFollowTheUploadLoop) {
    // DXT1 sRGB, 4 levels of 64 x 64: 2048, 512, 128 and 32 bytes.
    EXPECT_EQ(CompressedBlockBytes(0x8C4D), 8u);
    EXPECT_EQ(CompressedBlockBytes(0x83F1), 8u);
    EXPECT_EQ(CompressedBlockBytes(0x8C4F), 16u);
    // 64 x 64 pixels are 16 x 16 blocks, and at 8 bytes each that makes 2048. The bytes per pixel
    // in the last argument play no part when the compressed flag is set.
    EXPECT_EQ(ImageLevelBytes(64, 64, 1, true, 8, 4), 2048u);
    EXPECT_EQ(ImageLevelBytes(64, 64, 4, true, 8, 4), 2048u + 512 + 128 + 32);
    // 256 x 64 with 9 levels stops after 7 (the height reaches 0).
    EXPECT_EQ(ImageLevelBytes(256, 64, 9, false, 0, 4), ImageLevelBytes(256, 64, 7, false, 0, 4));
    // Sides are halved without being held at 1. Level 7 is 4 x 1 and still adds bytes; the next
    // would be 2 x 0, and there the sum ends.
    EXPECT_GT(ImageLevelBytes(256, 64, 7, false, 0, 4), ImageLevelBytes(256, 64, 6, false, 0, 4));
}

TEST_F(ImageFiles, PngDecodesToRgbaRowsFromTheTop) {
    const std::string path = (mDir.Path() / "quad.png").string();
    ASSERT_TRUE(WritePng(path, 4, 4, QuadrantPixels()));
    ImagePtr image(LoadPNG(path, nullptr));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mnWidth, 4u);
    EXPECT_EQ(image->mnHeight, 4u);
    EXPECT_EQ(image->mnInternalFormat, kSrgb8Alpha8);
    EXPECT_EQ(image->mnPixelFormat, kRgba);
    EXPECT_EQ(image->mName, "quad.png");
    // Comparing the whole buffer checks the size, the row order and the channel order at once; PNG
    // rows are stored from the top, so nothing is turned round.
    EXPECT_EQ(Bytes(image->mpPixels, image->mpPixels + image->mnPixelBytes), QuadrantPixels());
}

TEST_F(ImageFiles, PngThatCannotBeReadOrDecodedGivesNull) {
    const std::string path = (mDir.Path() / "quad.png").string();
    ASSERT_TRUE(WritePng(path, 4, 4, QuadrantPixels()));
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of a valid PNG must give null rather than a partly filled picture.
    EXPECT_FALSE(LoadPNG(mDir.Write("cut.png", whole.substr(0, whole.size() / 2)).string(), nullptr));
    EXPECT_FALSE(LoadPNG(mDir.Write("text.png", "not a picture").string(), Image::Create()));
    EXPECT_FALSE(LoadPNG((mDir.Path() / "missing.png").string(), nullptr));
}

TEST_F(ImageFiles, WriteBmpWritesTheHeaderAndBottomRowFirstByteForByte) {
    Image image;
    image.mnWidth = 2;
    image.mnHeight = 2;
    image.mnBytesPerPixel = 3;
    uint8_t pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // top row first, RGB
    image.mpPixels = pixels;
    image.mnPixelBytes = sizeof(pixels);
    const std::string path = (mDir.Path() / "out.bmp").string();
    ASSERT_TRUE(WriteBMP(path, image));
    // The pixels are a local array, so the image lets go of them before it is destroyed.
    image.mpPixels = nullptr;

    Bytes expected;
    expected.insert(expected.end(), {'B', 'M'});
    // Two RGB pixels take 6 bytes and are padded to 8, so the file is 54 header bytes plus 16, or
    // 70. The same 16 appears again below as the size of the pixel data.
    Put<uint32_t>(expected, 54 + 8 * 2);
    Put<uint32_t>(expected, 0);
    Put<uint32_t>(expected, 54);
    Put<uint32_t>(expected, 40);
    Put<int32_t>(expected, 2);
    Put<int32_t>(expected, 2);
    Put<uint16_t>(expected, 1);
    Put<uint16_t>(expected, 24);
    Put<uint32_t>(expected, 0);
    Put<uint32_t>(expected, 16);
    for (int i = 0; i < 4; ++i) Put<uint32_t>(expected, 0);
    // The bottom row, 7 to 12 in RGB, is written first with red and blue exchanged: 9 8 7, then 12
    // 11 10, then two zero bytes of padding.
    expected.insert(expected.end(), {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0});
    EXPECT_EQ(mDir.Read("out.bmp"), AsString(expected));
}

TEST_F(ImageFiles, WriteBmpOfGreyIs24BitAndOfRgbaIs32Bit) {
    Image grey;
    grey.mnWidth = 1024;
    grey.mnHeight = 1024;
    grey.mnBytesPerPixel = 1;
    std::vector<uint8_t> greyPixels(1024 * 1024, 77);
    grey.mpPixels = greyPixels.data();
    grey.mnPixelBytes = greyPixels.size();
    ASSERT_TRUE(WriteBMP((mDir.Path() / "grey.bmp").string(), grey));
    grey.mpPixels = nullptr;
    const std::string file = mDir.Read("grey.bmp");
    // 1024 x 1024 pixels at 3 bytes plus the 54 header bytes. A row is 3072 bytes, already a
    // multiple of 4, so there is no padding.
    ASSERT_EQ(file.size(), 3145782u);
    // Byte 28 holds the bits per pixel: 14 bytes of file header, then 14 into the info header.
    EXPECT_EQ(uint8_t(file[28]), 24);
    // Each grey value is repeated for blue, green and red, so every byte after the header must be
    // 77.
    EXPECT_EQ(file.find_first_not_of(char(77), 54), std::string::npos);

    Image rgba;
    rgba.mnWidth = 1;
    rgba.mnHeight = 1;
    rgba.mnBytesPerPixel = 4;
    uint8_t pixel[4] = {1, 2, 3, 4};
    rgba.mpPixels = pixel;
    rgba.mnPixelBytes = 4;
    ASSERT_TRUE(WriteBMP((mDir.Path() / "rgba.bmp").string(), rgba));
    rgba.mpPixels = nullptr;
    const std::string one = mDir.Read("rgba.bmp");
    ASSERT_EQ(one.size(), 58u);
    EXPECT_EQ(uint8_t(one[28]), 32);
    // The length is given explicitly so that the string holds exactly these four bytes: blue,
    // green, red and the alpha unchanged.
    EXPECT_EQ(one.substr(54), std::string("\x03\x02\x01\x04", 4));
    // What the writer stores the reader gives back.
    ImagePtr back(LoadBMP((mDir.Path() / "rgba.bmp").string(), nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixel(*back, 0, 0), (Bytes{1, 2, 3, 4}));
}

TEST_F(ImageFiles, WriteBmpRefusesOtherPixelSizesAndLeavesNoFile) {
    Image image;
    image.mnWidth = 1;
    image.mnHeight = 1;
    image.mnBytesPerPixel = 2;
    uint8_t pixel[2] = {};
    image.mpPixels = pixel;
    image.mnPixelBytes = 2;
    const std::filesystem::path path = mDir.Path() / "two.bmp";
    EXPECT_FALSE(WriteBMP(path.string(), image));
    image.mpPixels = nullptr;
    EXPECT_FALSE(std::filesystem::exists(path));
    // The name with .tmp added is checked as well, so a refusal may not leave a partly written
    // file beside the target either.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

// PNG and BMP give plain RGBA whatever the settings file says: a compressed flag
// (or a block format) from it would send the pixels down the compressed upload.
TEST_F(ImageFiles, RgbaReadersClearACompressedFlagFromTheSettings) {
    // The damaged settings file as found: compressed set, no formats.
    TextSerialiser meta((std::string(QUORVANE_TEST_DATA) + "/TextureMeta-compressed-flag-kept-on-rgba-png.qmeta").c_str(),
                        TextSerialiser::eMode_Read);
    ASSERT_TRUE(meta.IsOpen());
    // The values can be read only after the start of the block is consumed, and in file order: the
    // name comes before the compressed flag.
    meta.ConsumeStartBlock();
    int compressed = 0;
    std::string name;
    meta >> name >> compressed;
    // Without the flag in the data file the cases below would prove nothing, so the test stops
    // here if it is missing.
    ASSERT_EQ(compressed, 1);
    struct Case {
        const char* mpWhat;
        uint32_t mnInternalFormat;
        uint32_t mnExpected;
    };
    // Clearing the flag is not enough. A block format such as 0x83F3 must give way to the default
    // as well, while a plain one such as 0x8058 (GL_RGBA8) is a valid choice and is kept.
    const Case cases[] = {
        {"flag only", 0, kSrgb8Alpha8},
        {"flag and a DXT5 format", 0x83F3, kSrgb8Alpha8},
        {"flag and a plain format", 0x8058, 0x8058},
    };
    const std::string png = std::string(QUORVANE_TEST_DATA) + "/Quadrants.png";
    for (const Case& c : cases) {
        for (const bool bPng : {true, false}) {
            SCOPED_TRACE(std::string(c.mpWhat) + (bPng ? " on a PNG" : " on a BMP"));
            // A new object is needed on each pass, because the reader takes it over and the smart
            // pointer destroys it at the end of the pass.
            Image* settings = Image::Create();
            settings->mbCompressed = compressed != 0;
            settings->mnInternalFormat = c.mnInternalFormat;
            BmpSpec spec;
            spec.mPixels = {1, 2, 3, 0};
            ImagePtr image = bPng ? ImagePtr(LoadPNG(png, settings)) : Bmp(spec, settings);
            ASSERT_EQ(image.get(), settings);
            EXPECT_FALSE(image->mbCompressed);
            EXPECT_EQ(image->mnInternalFormat, c.mnExpected);
            EXPECT_EQ(image->mnBytesPerPixel, 4u);
        }
    }
}
