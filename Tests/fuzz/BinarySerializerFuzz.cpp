// Fuzz target of the binary reader: the input is the file. The reader takes it
// apart into values of every size, in both byte orders, the way the image
// readers do (headers of 1, 2 and 4 bytes, 3-byte pixels, runs of bytes), with the
// next size chosen by the byte just read. Put back together, the bytes read
// before the end flag must be exactly the file's bytes; the value that met the
// end and every value after it must read as 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "objects/BinarySerializer.h"

using Quorvane::BinarySerializer;

namespace {

struct Pixel {
    uint8_t mnB, mnG, mnR;
};

template <typename V>
void ReadValue(BinarySerializer& serial, std::vector<uint8_t>& bytes, bool reversed, size_t& nZeroAfterEnd) {
    V value;
    std::memset(&value, 0xA5, sizeof(V));
    serial >> value;
    uint8_t image[sizeof(V)];
    std::memcpy(image, &value, sizeof(V));
    if (serial.IsEnd()) {
        // A value the file could not supply in full is 0 as a whole.
        for (uint8_t b : image) QUORVANE_FUZZ_CHECK(b == 0);
        ++nZeroAfterEnd;
        return;
    }
    if (reversed)
        std::reverse(image, image + sizeof(V));
    bytes.insert(bytes.end(), image, image + sizeof(V));
}

void ReadRun(BinarySerializer& serial, std::vector<uint8_t>& bytes, size_t count, size_t& nZeroAfterEnd) {
    std::vector<uint8_t> run(count, 0xA5);
    serial.ReadBytes(run.data(), count);
    if (serial.IsEnd()) {
        for (uint8_t b : run) QUORVANE_FUZZ_CHECK(b == 0);
        ++nZeroAfterEnd;
        return;
    }
    // Runs read in reverse order come back last byte first.
    if (serial.mpRead == &BinarySerializer::ReversedRead)
        std::reverse(run.begin(), run.end());
    bytes.insert(bytes.end(), run.begin(), run.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("input.bin", data, size);
    BinarySerializer serial(path.c_str(), BinarySerializer::eMode_Read);
    QUORVANE_FUZZ_CHECK(serial.IsOpen());

    std::vector<uint8_t> bytes;
    size_t nZeroAfterEnd = 0;
    unsigned choice = 0;
    // Each step reads at least one byte until the end; a few more steps run after it.
    for (size_t step = 0; step < size + 4 && nZeroAfterEnd < 4; ++step) {
        const bool reversed = (choice & 8) != 0;
        serial.mpRead = reversed ? &BinarySerializer::ReversedRead : &BinarySerializer::PlainRead;
        switch (choice % 8) {
        case 0: ReadValue<uint8_t>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 1: ReadValue<uint16_t>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 2: ReadValue<uint32_t>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 3: ReadValue<uint64_t>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 4: ReadValue<float>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 5: ReadValue<double>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 6: ReadValue<Pixel>(serial, bytes, reversed, nZeroAfterEnd); break;
        case 7: ReadRun(serial, bytes, 1 + (choice >> 4) * 3, nZeroAfterEnd); break;
        }
        // The next read's size and order come from the last byte read.
        choice = bytes.empty() ? choice + 1 : static_cast<unsigned>(bytes.back()) + static_cast<unsigned>(step);
    }
    QUORVANE_FUZZ_CHECK(bytes.size() <= size);
    QUORVANE_FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), data));
    QUORVANE_FUZZ_CHECK(serial.IsEnd() || bytes.size() == size);
    return 0;
}
