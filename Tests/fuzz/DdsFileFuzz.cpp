// Fuzz target of the DDS reader: the input is the file (see ImageReaderFuzz.h for
// what every reader must give).
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return QuorvaneFuzz::FuzzImageReader("input.dds", &Quorvane::LoadDDS, data, size);
}
