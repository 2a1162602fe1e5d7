// Fuzz target of the text block reader. The input is the file. Three readers run
// on it: one steered by the text itself (the character under the cursor picks the
// next call, so the fuzzer can reach every call in every state), one that reads
// like the engine's readers do (blocks, typed values, raw vectors), and a typed
// value line whose values are written back and read again: the second save must
// equal the first, byte for byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "fuzz/FuzzSupport.h"
#include "runtime/TextSerialiser.h"

using Quorvane::TextSerialiser;

namespace {

// Every reading call, by number.
void RunCall(TextSerialiser& serial, unsigned call) {
    switch (call % 20) {
    case 0: serial.ConsumeStartBlock(); break;
    case 1: serial.ConsumeEndBlock(); break;
    case 2: { bool v; serial >> v; break; }
    case 3: { char v; serial >> v; break; }
    case 4: { signed char v; serial >> v; break; }
    case 5: { unsigned char v; serial >> v; break; }
    case 6: { short v; serial >> v; break; }
    case 7: { unsigned short v; serial >> v; break; }
    case 8: { int v; serial >> v; break; }
    case 9: { unsigned int v; serial >> v; break; }
    case 10: { long long v; serial >> v; break; }
    case 11: { unsigned long long v; serial >> v; break; }
    case 12: { float v; serial >> v; break; }
    case 13: { double v; serial >> v; break; }
    case 14: {
        std::string v;
        serial >> v;
        QUORVANE_FUZZ_CHECK(v.find('"') == std::string::npos);
        break;
    }
    case 15: { OString v; serial >> v; break; }
    case 16: { float v; serial.Extract(v); serial.Ignore(); break; }
    case 17: { long v; serial.Extract(v); break; }
    case 18: serial.SetEndOfValues(!serial.Validate()); break;
    case 19: serial.SetEndOfValues(false); break;
    }
}

void SteeredReader(const std::string& path, size_t size) {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    QUORVANE_FUZZ_CHECK(serial.IsOpen());
    // Every run of 20 steps makes every call once, the start-block call among
    // them, and that call always moves on by at least one character: so the
    // file is used up within this many steps, whatever it holds.
    const size_t nSteps = 20 * size + 20;
    for (size_t step = 0; step < nSteps && serial.IsGood(); ++step) {
        const int c = serial.Peek();
        RunCall(serial, static_cast<unsigned>(c) * 7u + static_cast<unsigned>(step));
    }
    QUORVANE_FUZZ_CHECK(!serial.IsGood());
    // At the end of the file every value reads 0.
    serial.ConsumeStartBlock();
    QUORVANE_FUZZ_CHECK(serial.IsEndOfValues());
    int n = 5;
    std::string text = "x";
    serial >> n >> text;
    QUORVANE_FUZZ_CHECK(n == 0 && text.empty());
}

// The shape of the engine's readers: a count, then that many records of typed
// values with a nested block, and a vector read as one value.
void EngineShapedReader(const std::string& path) {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    std::string word;
    serial >> word;
    serial.ConsumeStartBlock();
    uint64_t nCount = 0;
    serial >> nCount;
    // A damaged count must not make the reader run on forever: stop at the end.
    for (uint64_t i = 0; i < nCount && serial.IsGood(); ++i) {
        serial.ConsumeStartBlock();
        uint64_t id = 0;
        int flags = 0;
        OString name;
        serial >> id >> flags >> name;
        float lanes[4] = {};
        for (int lane = 0; lane < 4; ++lane) {
            serial.Extract(lanes[lane]);
            if (lane < 3)
                serial.Ignore();
        }
        serial.SetEndOfValues(!serial.Validate());
        char c = 0;
        bool b = false;
        double d = 0;
        serial >> c >> b >> d;
        serial.ConsumeEndBlock();
    }
    serial.ConsumeEndBlock();
}

// One typed value line, in a fixed order of types.
struct Values {
    std::vector<long long> maSigned;
    std::vector<unsigned long long> maUnsigned;
    std::vector<float> maFloats;
    std::vector<double> maDoubles;
    std::vector<std::string> maTexts;
    std::vector<char> maChars;
    std::vector<bool> maBools;
};

constexpr int kRounds = 6;

Values ReadLine(const std::string& path) {
    Values v;
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    serial.ConsumeStartBlock();
    for (int round = 0; round < kRounds; ++round) {
        int i = 0;
        short s = 0;
        unsigned u = 0;
        unsigned char uc = 0;
        float f = 0;
        double d = 0;
        std::string t;
        char c = 0;
        bool b = false;
        long long ll = 0;
        serial >> i >> s >> u >> uc >> f >> d >> t >> c >> b >> ll;
        v.maSigned.push_back(i);
        v.maSigned.push_back(s);
        v.maSigned.push_back(ll);
        v.maUnsigned.push_back(u);
        v.maUnsigned.push_back(uc);
        v.maFloats.push_back(f);
        v.maDoubles.push_back(d);
        v.maTexts.push_back(t);
        v.maChars.push_back(c);
        v.maBools.push_back(b);
    }
    return v;
}

std::string WriteLine(const Values& v, const std::string& path) {
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        serial.InsertStartBlock("Values");
        for (int round = 0; round < kRounds; ++round) {
            serial << static_cast<int>(v.maSigned[3 * round]) << static_cast<short>(v.maSigned[3 * round + 1])
                   << static_cast<unsigned>(v.maUnsigned[2 * round])
                   << static_cast<unsigned char>(v.maUnsigned[2 * round + 1]) << v.maFloats[round]
                   << v.maDoubles[round] << v.maTexts[round] << v.maChars[round]
                   << static_cast<bool>(v.maBools[round]) << v.maSigned[3 * round + 2];
        }
        serial.InsertEndBlock("Values");
        QUORVANE_FUZZ_CHECK(serial.Close());
    }
    return QuorvaneFuzz::ReadFile(path);
}

void RoundTrip(const std::string& path) {
    const Values first = ReadLine(path);
    for (char c : first.maChars) {
        // A char value is never a blank or a line end: those end or pad a value.
        QUORVANE_FUZZ_CHECK(c != ' ' && c != '\t' && c != '\n');
    }
    const std::string savedPath = (QuorvaneFuzz::ScratchFolder() / "saved.txt").string();
    const std::string saved = WriteLine(first, savedPath);
    const Values second = ReadLine(savedPath);
    QUORVANE_FUZZ_CHECK(second.maSigned == first.maSigned);
    QUORVANE_FUZZ_CHECK(second.maUnsigned == first.maUnsigned);
    QUORVANE_FUZZ_CHECK(second.maTexts == first.maTexts);
    QUORVANE_FUZZ_CHECK(second.maChars == first.maChars);
    QUORVANE_FUZZ_CHECK(second.maBools == first.maBools);
    for (float f : second.maFloats) QUORVANE_FUZZ_CHECK(std::isfinite(f));
    for (double d : second.maDoubles) QUORVANE_FUZZ_CHECK(std::isfinite(d));
    const std::string again = WriteLine(second, savedPath);
    QUORVANE_FUZZ_CHECK(again == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("input.txt", data, size);
    SteeredReader(path, size);
    EngineShapedReader(path);
    RoundTrip(path);
    return 0;
}
