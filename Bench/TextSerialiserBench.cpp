// TextSerialiser against plain std::ofstream / std::ifstream writing and reading
// the same values in the same text (blocks of integers, floats, a quoted name).
// Throughput in bytes per second of file text; compare the pairs' ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/TextSerialiser.h"

using Quorvane::TextSerialiser;

namespace {

// Also written at the top of the file as the object count; the readers take their loop bound from
// there, not from this constant.
constexpr int kBlocks = 2000;

struct Record {
    int32_t mnId;
    uint64_t mnGuid;
    float mfX, mfY, mfRotation;
    bool mbActive;
    std::string mStrName;
};

// Depends on i alone, so both writers get the same values. i = 3 gives the base guid plus 1536, x
// 0.75, y -4.5, rotation 0.003, active, Object_3.
Record MakeRecord(int i) {
    return Record{i, 0x18d2a5e6c0000000ull + static_cast<uint64_t>(i) * 512u, i * 0.25f, -i * 1.5f, 0.001f * i,
                  (i & 1) != 0, "Object_" + std::to_string(i)};
}

// The process id keeps two runs at the same time from sharing a file.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("quorvane-bench-") + std::to_string(getpid()) + "-" + name))
        .string();
}

void WriteWithSerialiser(const std::string& path) {
    TextSerialiser s(path.c_str(), TextSerialiser::eMode_Write);
    s.InsertStartBlock("Scene");
    s << kBlocks;
    for (int i = 0; i < kBlocks; ++i) {
        const Record r = MakeRecord(i);
        s.InsertStartBlock("Object");
        s << r.mnId << r.mnGuid << r.mfX << r.mfY << r.mfRotation << r.mbActive << r.mStrName;
        s.InsertEndBlock("Object");
    }
    s.InsertEndBlock("Scene");
}

// Must match the serialiser's text byte for byte, which BM_OfstreamWrite checks. The last value of
// a record has a comma after it too: record 1 ends in 0.25,-1.5,0.001,1,"Object_1", and a newline.
void WriteWithStream(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "[START_Scene]\n" << kBlocks << ',';
    for (int i = 0; i < kBlocks; ++i) {
        const Record r = MakeRecord(i);
        out << "[START_Object]\n"
            << r.mnId << ',' << r.mnGuid << ',' << r.mfX << ',' << r.mfY << ',' << r.mfRotation << ','
            << (r.mbActive ? 1 : 0) << ",\"" << r.mStrName << "\","
            << "\n[END_Object]\n";
    }
    out << "\n[END_Scene]\n";
}

// The values carry no field names, so they must be read in the order WriteWithSerialiser puts them
// out.
uint64_t ReadWithSerialiser(const std::string& path) {
    TextSerialiser s(path.c_str(), TextSerialiser::eMode_Read);
    uint64_t checksum = 0;
    int count = 0;
    s.ConsumeStartBlock();
    s >> count;
    for (int i = 0; i < count; ++i) {
        Record r;
        s.ConsumeStartBlock();
        s >> r.mnId >> r.mnGuid >> r.mfX >> r.mfY >> r.mfRotation >> r.mbActive >> r.mStrName;
        s.ConsumeEndBlock();
        // The sum wraps modulo 2^64, alike in both readers. y, rotation and the active flag are
        // read but do not enter it. x is never negative here, so the cast just drops its fraction:
        // 0.75 adds 0.
        checksum += static_cast<uint64_t>(r.mnId) + r.mnGuid + r.mStrName.size() + static_cast<uint64_t>(r.mfX);
    }
    s.ConsumeEndBlock();
    return checksum;
}

uint64_t ReadWithStream(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    uint64_t checksum = 0;
    int count = 0;
    std::getline(in, line);
    in >> count;
    // Drops the comma after the count. Left in, it would head the first opening line, fail the
    // test below and cost the reader the line of values.
    in.ignore(1);
    for (int i = 0; i < count; ++i) {
        Record r;
        int active = 0;
        std::getline(in, line); // the rest of the previous line, then the opening
        // Each pass ends just after a closing line, so in this layout the line read above is
        // already the opening. One extra line before it is tolerated.
        if (line.rfind("[START_", 0) != 0)
            std::getline(in, line);
        in >> r.mnId;
        in.ignore(1);
        in >> r.mnGuid;
        in.ignore(1);
        in >> r.mfX;
        in.ignore(1);
        in >> r.mfY;
        in.ignore(1);
        in >> r.mfRotation;
        in.ignore(1);
        in >> active;
        // Skips the comma and the opening quote. The getline below ends at the next quote, so a
        // name must not contain one; MakeRecord's do not.
        in.ignore(2);
        std::getline(in, r.mStrName, '"');
        in.ignore(1);
        std::getline(in, line); // end of the value line
        std::getline(in, line); // the closing
        checksum += static_cast<uint64_t>(r.mnId) + r.mnGuid + r.mStrName.size() + static_cast<uint64_t>(r.mfX);
    }
    return checksum;
}

// file_size throws when the file is missing, so the callers ask before they remove it.
int64_t FileSize(const std::string& path) {
    return static_cast<int64_t>(std::filesystem::file_size(path));
}

void BM_TextSerialiserWrite(benchmark::State& state) {
    const std::string path = TempPath("write-ts.txt");
    for (auto _ : state)
        WriteWithSerialiser(path);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_TextSerialiserWrite)->Unit(benchmark::kMicrosecond);

void BM_OfstreamWrite(benchmark::State& state) {
    const std::string path = TempPath("write-os.txt");
    const std::string reference = TempPath("write-ref.txt");
    WriteWithSerialiser(reference);
    WriteWithStream(path);
    std::ifstream a(path, std::ios::binary), b(reference, std::ios::binary);
    const std::string textA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string textB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    std::remove(reference.c_str());
    // After an error the loop below runs no pass, but the file written above still exists for
    // FileSize and the removal.
    if (textA != textB)
        state.SkipWithError("the two writers disagree");
    for (auto _ : state)
        WriteWithStream(path);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_OfstreamWrite)->Unit(benchmark::kMicrosecond);

void BM_TextSerialiserRead(benchmark::State& state) {
    const std::string path = TempPath("read.txt");
    WriteWithSerialiser(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithSerialiser(path));
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_TextSerialiserRead)->Unit(benchmark::kMicrosecond);

void BM_IfstreamRead(benchmark::State& state) {
    const std::string path = TempPath("read-is.txt");
    WriteWithSerialiser(path);
    // Both readers take the same file, so equal checksums show that they parsed the same ids,
    // guids and name lengths before the timing starts.
    if (ReadWithStream(path) != ReadWithSerialiser(path))
        state.SkipWithError("the two readers disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithStream(path));
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_IfstreamRead)->Unit(benchmark::kMicrosecond);

} // namespace
